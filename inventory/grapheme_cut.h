#pragma once

#include <cstddef>
#include <string_view>

namespace quarvel {

// How much one character's bytes (a stray byte's alone) count against a cut's limit.
using CharacterMeasure = std::size_t (*)(std::string_view character);

// The length of the longest start of a UTF-8 text that ends between two characters as shown and
// measures limit at most: between two of Unicode's extended grapheme clusters, so that a cut keeps
// an accent with its letter and a flag's two letters together. Where the first cluster alone
// measures more than limit, the longest start that ends between two code points. Each byte that is
// not UTF-8 counts as a character of its own. A character measures its bytes unless measure says
// otherwise.
std::size_t graphemeCut(std::string_view text, std::size_t limit,
                        CharacterMeasure measure = nullptr);

}  // namespace quarvel
