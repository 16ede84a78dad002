#include "inventory/control_characters.h"

#include <algorithm>
#include <array>

namespace quarvel {
namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// The characters that steer how text is laid out instead of showing as themselves.
constexpr std::array<Range, 8> kControls{{
    {0x0000, 0x001F},  // C0
    {0x007F, 0x009F},  // DEL and C1
    {0x061C, 0x061C},  // Arabic letter mark
    {0x200B, 0x200F},  // zero-width space, non-joiner, joiner; left-to-right, right-to-left marks
    {0x2028, 0x202E},  // line and paragraph separators; bidirectional embeddings and overrides
    {0x2060, 0x2060},  // word joiner
    {0x2066, 0x2069},  // bidirectional isolates
    {0xFEFF, 0xFEFF},  // zero-width no-break space, the byte order mark
}};

bool isControl(char32_t c) {
    return std::any_of(kControls.begin(), kControls.end(),
                       [c](const Range& r) { return c >= r.first && c <= r.last; });
}

// The character a well-formed UTF-8 sequence at the start of text encodes, and the sequence's
// length; a length of 0 where no well-formed sequence starts.
struct Decoded {
    char32_t c = 0;
    std::size_t length = 0;
};

Decoded decode(std::string_view text) {
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = at(0);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    if (length == 0 || text.size() < length) return {};
    char32_t c = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((at(i) & 0xC0) != 0x80) return {};
        c = c << 6 | (at(i) & 0x3F);
    }
    constexpr std::array<char32_t, 5> kSmallest{0, 0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {};
    return {c, length};
}

}  // namespace

std::string controlsAsSpaces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        Decoded d = decode(text);
        std::size_t length = d.length == 0 ? 1 : d.length;  // a stray byte stays as it is
        if (d.length != 0 && isControl(d.c)) {
            out += ' ';
        } else {
            out.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return out;
}

}  // namespace quarvel
