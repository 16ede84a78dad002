#include "inventory/grapheme_cut.h"

#include <initializer_list>

#include "inventory/unicode_tables.h"
#include "inventory/utf8.h"

namespace quarvel {
namespace {

using unicode::GraphemeBreak;

// A character's part in where clusters end; a Hangul syllable is LV where no trailing consonant
// follows its vowel, else LVT.
struct Kind {
    GraphemeBreak value = GraphemeBreak::Control;  // the text's start breaks as a control does
    bool lv = false;

    bool operator==(GraphemeBreak other) const { return value == other; }
    bool isLv() const { return value == GraphemeBreak::HangulSyllable && lv; }
    bool isLvt() const { return value == GraphemeBreak::HangulSyllable && !lv; }
};

Kind kindOf(char32_t c) {
    const unicode::GraphemeRange* range = unicode::rangeHolding(unicode::kGraphemeBreakRanges, c);
    if (!range) return {GraphemeBreak::Other};
    constexpr char32_t kFirstSyllable = 0xAC00;
    constexpr char32_t kSyllablesPerVowel = 28;  // without a trailing consonant, then with each
    return {range->kind, range->kind == GraphemeBreak::HangulSyllable &&
                             (c - kFirstSyllable) % kSyllablesPerVowel == 0};
}

bool isOneOf(Kind k, std::initializer_list<GraphemeBreak> values) {
    for (GraphemeBreak each : values) {
        if (k == each) return true;
    }
    return false;
}

// What the rules need to know of the text before a character.
struct Before {
    Kind last;
    std::size_t regionalIndicators = 0;    // how many end it
    bool pictographicThenExtends = false;  // it ends in Extended_Pictographic Extend*
    bool zwjAfterPictographic = false;     // it ends in Extended_Pictographic Extend* ZWJ
};

// Whether a cluster ends between the text before and a character of kind k (rules GB3 to GB999
// of Unicode's text segmentation, UAX #29).
bool breaksBefore(const Before& b, Kind k) {
    using enum GraphemeBreak;
    const Kind& p = b.last;
    if (p == CR && k == LF) return false;                                             // GB3
    if (isOneOf(p, {Control, CR, LF}) || isOneOf(k, {Control, CR, LF})) return true;  // GB4, GB5
    if (p == L && isOneOf(k, {L, V, HangulSyllable})) return false;                   // GB6
    if ((p.isLv() || p == V) && isOneOf(k, {V, T})) return false;                     // GB7
    if ((p.isLvt() || p == T) && k == T) return false;                                // GB8
    if (isOneOf(k, {Extend, ZWJ, SpacingMark}) || p == Prepend) return false;         // GB9 to GB9b
    if (b.zwjAfterPictographic && k == ExtendedPictographic) return false;            // GB11
    if (k == RegionalIndicator && b.regionalIndicators % 2 == 1) return false;        // GB12, GB13
    return true;                                                                      // GB999
}

// The text before the next character, once one of kind k has been added.
Before after(const Before& b, Kind k) {
    using enum GraphemeBreak;
    return {k, k == RegionalIndicator ? b.regionalIndicators + 1 : 0,
            k == ExtendedPictographic || (k == Extend && b.pictographicThenExtends),
            k == ZWJ && b.pictographicThenExtends};
}

}  // namespace

std::size_t graphemeCut(std::string_view text, std::size_t limit, CharacterMeasure measure) {
    if (!measure && text.size() <= limit) return text.size();
    std::size_t cluster = 0;    // the last end of a cluster within limit
    std::size_t character = 0;  // the last start of a character within limit
    std::size_t measured = 0;   // of the text before at
    Before before;
    std::size_t at = 0;
    for (; at < text.size() && measured <= limit;) {
        Utf8Character d = firstCharacter(text.substr(at));
        const std::size_t length = d.length == 0 ? 1 : d.length;
        Kind k = d.length == 0 ? Kind{} : kindOf(d.c);
        if (at > 0 && breaksBefore(before, k)) cluster = at;
        character = at;
        before = after(before, k);
        measured += measure ? measure(text.substr(at, length)) : length;
        at += length;
    }
    if (at == text.size() && measured <= limit) return text.size();
    return cluster > 0 ? cluster : character;
}

}  // namespace quarvel
