/*
 * Cleans text for display one character at a time, decoding UTF-8 with firstCharacter and looking
 * each code point up in the Unicode range tables; trimming scans the same way for the first and
 * last character that is not White_Space.
 */
#include "inventory/control_characters.h"

#include "inventory/unicode_tables.h"
#include "inventory/utf8.h"

namespace quarvel {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD

// A byte that does not decode (length 0) belongs to no table.
bool holds(std::span<const unicode::CodeRange> table, Utf8Character d) {
    return d.length != 0 && unicode::rangeHolding(table, d.c);
}

}  // namespace

std::string displayText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        Utf8Character d = firstCharacter(text);
        // A stray byte advances by one, so the loop always makes progress.
        std::size_t length = d.length == 0 ? 1 : d.length;
        if (d.length == 0) {
            out += kReplacementCharacter;
        } else if (holds(unicode::kControlCharacters, d)) {
            out += ' ';
        } else if (!holds(unicode::kIgnorableCharacters, d)) {
            out.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return out;
}

std::string_view trimmedWhiteSpace(std::string_view text) {
    std::size_t begin = 0, end = 0;  // of the text from its first to its last other character
    bool started = false;
    for (std::size_t at = 0; at < text.size();) {
        Utf8Character d = firstCharacter(text.substr(at));
        std::size_t length = d.length == 0 ? 1 : d.length;
        if (!holds(unicode::kWhiteSpaceCharacters, d)) {
            if (!started) begin = at;
            started = true;
            end = at + length;
        }
        at += length;
    }
    // Empty or all-white-space text leaves begin and end at 0, so the result is empty; a stray
    // byte counts as a kept character.
    return text.substr(begin, end - begin);
}

}  // namespace quarvel
