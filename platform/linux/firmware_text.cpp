#include "platform/linux/firmware_text.h"

#include <array>

#include "inventory/utf8.h"
#include "platform/linux/machine_facts.h"

namespace quarvel::linux_os {
namespace {

// The characters Windows-1252 gives the bytes 0x80 to 0x9F; the undefined ones keep their value.
constexpr std::array<char32_t, 32> kWindows1252High{
    U'\u20AC', U'\u0081', U'\u201A', U'\u0192', U'\u201E', U'\u2026', U'\u2020', U'\u2021',
    U'\u02C6', U'\u2030', U'\u0160', U'\u2039', U'\u0152', U'\u008D', U'\u017D', U'\u008F',
    U'\u0090', U'\u2018', U'\u2019', U'\u201C', U'\u201D', U'\u2022', U'\u2013', U'\u2014',
    U'\u02DC', U'\u2122', U'\u0161', U'\u203A', U'\u0153', U'\u009D', U'\u017E', U'\u0178',
};

// The character Windows-1252 reads a byte from 0x80 up as.
char32_t windows1252(unsigned char byte) {
    return byte < 0xA0 ? kWindows1252High[byte - 0x80] : byte;
}

}  // namespace

std::string firmwareText(std::string_view bytes) {
    std::string text;
    while (!bytes.empty() && text.size() <= kTextLimit) {
        if (std::size_t length = firstCharacter(bytes).length) {
            text.append(bytes.substr(0, length));
            bytes.remove_prefix(length);
            continue;
        }
        appendUtf8(text, windows1252(static_cast<unsigned char>(bytes.front())));
        bytes.remove_prefix(1);
    }
    return text;
}

}  // namespace quarvel::linux_os
