/*
 * Parses plain decimal numbers from kernel and udev text.
 */
#include "platform/linux/plain_text.h"

#include <charconv>

namespace quarvel::linux_os {

std::optional<std::uint64_t> wholeNumber(std::string_view digits) {
    std::uint64_t n = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // Empty input fails, "12 " stops short of the end, and values above 2^64-1 are out of range.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return n;
}

}  // namespace quarvel::linux_os
