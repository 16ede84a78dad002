#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quarvel::linux_os {

// The most bytes read of one line: far more than any line of the kernel's or udev's files holds
// (the longest, cpuinfo's flags, about 2,000).
inline constexpr std::size_t kLineLimit = 4096;

// Calls visit(line) for each line of the kernel's or udev's text, without its line end ("\n" or
// "\r\n") and cut to kLineLimit bytes; a last line without a line end counts too.
template <typename Visit>
void forEachLine(std::string_view text, Visit visit) {
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        visit(line.substr(0, kLineLimit));
    }
}

// Plain decimal digits as a number; nothing for anything else (blanks, a sign, no digits at all)
// or an overflow.
std::optional<std::uint64_t> wholeNumber(std::string_view digits);

}  // namespace quarvel::linux_os
