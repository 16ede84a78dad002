#pragma once

#include <cstddef>
#include <string_view>

namespace quarvel {

// The length in bytes (1 to 4) of the well-formed UTF-8 sequence at the start of text; 0 where
// none starts there: a stray continuation byte, an overlong form, a surrogate, a code point beyond
// U+10FFFF, a sequence cut short, or an empty text.
std::size_t utf8SequenceLength(std::string_view text);

}  // namespace quarvel
