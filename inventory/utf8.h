#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quarvel {

// The character a well-formed UTF-8 sequence at the start of text encodes, and the sequence's
// length; a length of 0 where none starts there: an empty text, a stray byte, a sequence cut short
// or spelt overlong, a surrogate, or a value beyond U+10FFFF.
struct Utf8Character {
    char32_t c = 0;
    std::size_t length = 0;
};
Utf8Character firstCharacter(std::string_view text);

// Appends a character, U+10FFFF at most, as UTF-8.
void appendUtf8(std::string& text, char32_t c);

}  // namespace quarvel
