#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <span>

// Character classes from Unicode's data files, made by tools/make-unicode-tables.py into
// unicode_tables.cpp; each table is sorted, its ranges apart.
namespace quarvel::unicode {

struct CodeRange {
    char32_t first;
    char32_t last;
};

// A character's part in telling where one shown character (an extended grapheme cluster) ends:
// its Grapheme_Cluster_Break value, or Extended_Pictographic. HangulSyllable stands for LV and LVT
// together; Other is every character no range names.
enum class GraphemeBreak : std::uint8_t {
    Other,
    CR,
    LF,
    Control,
    Extend,
    ZWJ,
    RegionalIndicator,
    Prepend,
    SpacingMark,
    L,
    V,
    T,
    HangulSyllable,
    ExtendedPictographic,
};

struct GraphemeRange {
    char32_t first;
    char32_t last;
    GraphemeBreak kind;
};

// What Unicode draws as nothing: Default_Ignorable_Code_Point.
extern const std::span<const CodeRange> kIgnorableCharacters;
// What steers the layout instead of showing, and is not in kIgnorableCharacters: general
// categories Cc, Cf, Zl and Zp, and Noncharacter_Code_Point.
extern const std::span<const CodeRange> kControlCharacters;
// White_Space.
extern const std::span<const CodeRange> kWhiteSpaceCharacters;
extern const std::span<const GraphemeRange> kGraphemeBreakRanges;

// The range of one of those tables that holds c; none where no range does.
template <typename Range>
const Range* rangeHolding(std::span<const Range> table, char32_t c) {
    auto after = std::upper_bound(table.begin(), table.end(), c,
                                  [](char32_t x, const Range& r) { return x < r.first; });
    if (after == table.begin() || std::prev(after)->last < c) return nullptr;
    return &*std::prev(after);
}

}  // namespace quarvel::unicode
