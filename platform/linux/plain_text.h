#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quarvel::linux_os {

// Calls visit(line) for each line of the kernel's or udev's text, without its "\n"; a last line
// without one counts too.
template <typename Visit>
void forEachLine(std::string_view text, Visit visit) {
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        visit(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
}

// Plain decimal digits as a number; nothing for anything else (blanks, a sign, no digits at all)
// or an overflow.
std::optional<std::uint64_t> wholeNumber(std::string_view digits);

}  // namespace quarvel::linux_os
