#pragma once

#include <cstddef>
#include <string_view>

namespace quarvel {

// The length of the longest start of a UTF-8 text, limit bytes at most, that ends between two
// characters as shown: between two of Unicode's extended grapheme clusters, so that a cut keeps an
// accent with its letter and a flag's two letters together. Where the first cluster alone is longer
// than limit, the longest start that ends between two code points. Each byte that is not UTF-8
// counts as a character of its own.
std::size_t graphemeCut(std::string_view text, std::size_t limit);

}  // namespace quarvel
