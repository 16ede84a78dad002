/*
 * Decodes the first UTF-8 sequence of a text and encodes one code point as UTF-8; firmwareText
 * uses the pair to keep valid sequences and re-encode every other byte.
 */
#include "inventory/utf8.h"

#include <array>

namespace quarvel {

Utf8Character firstCharacter(std::string_view text) {
    if (text.empty()) return {};
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = at(0);
    if (lead < 0x80) return {lead, 1};
    // Leads 0xC0 and 0xC1 could only start overlong two-byte forms, and leads from 0xF5 would pass
    // U+10FFFF, so they get length 0, as continuation bytes 0x80 to 0xBF do.
    std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    if (length == 0 || text.size() < length) return {};
    // The mask keeps the lead's payload bits: 0x1F for length 2, 0x0F for 3, 0x07 for 4; C3 A9
    // gives 0x03 << 6 | 0x29 = U+00E9.
    char32_t c = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((at(i) & 0xC0) != 0x80) return {};
        c = c << 6 | (at(i) & 0x3F);
    }
    constexpr std::array<char32_t, 5> kSmallest{0, 0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms, such as E0 80 80 decoding to 0, which is below 0x800.
    if (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {};
    return {c, length};
}

void appendUtf8(std::string& text, char32_t c) {
    auto byte = [](char32_t bits) { return static_cast<char>(bits); };
    if (c < 0x80) {
        text += byte(c);
        return;
    }
    // U+00E9 becomes C3 A9: the bits above the low six follow 0xC0, and the low six follow 0x80 in
    // the last byte.
    if (c < 0x800) {
        text += byte(0xC0 | (c >> 6));
    } else if (c < 0x10000) {
        text += byte(0xE0 | (c >> 12));
        text += byte(0x80 | ((c >> 6) & 0x3F));
    } else {
        text += byte(0xF0 | (c >> 18));
        text += byte(0x80 | ((c >> 12) & 0x3F));
        text += byte(0x80 | ((c >> 6) & 0x3F));
    }
    text += byte(0x80 | (c & 0x3F));
}

}  // namespace quarvel
