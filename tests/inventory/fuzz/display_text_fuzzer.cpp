// Every management value passes displayText and then trimmedWhiteSpace before it is shown,
// reported, copied or sent, so both meet any bytes a machine holds. Whatever they are:
// - displayText gives what went in with each whole character Unicode draws as nothing removed,
//   each whole control character replaced by one space (inventory/unicode_tables.cpp), each byte
//   that is not UTF-8 replaced by U+FFFD and every other character kept in its place: so it is
//   well-formed UTF-8 with no character of either table, at most three times as long, and comes
//   out of a second pass unchanged;
// - trimmedWhiteSpace gives a part of its text from which only whole White_Space characters were
//   taken off at either end, and that neither starts nor ends with one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "inventory/control_characters.h"
#include "inventory/unicode_tables.h"
#include "inventory/utf8.h"

namespace {

using quarvel::Utf8Character;

bool holds(std::span<const quarvel::unicode::CodeRange> table, Utf8Character d) {
    return d.length != 0 && quarvel::unicode::rangeHolding(table, d.c);
}

// Walks what went in and what came out side by side: a control character is one space, a
// character drawn as nothing is gone, a stray byte U+FFFD, any other character the same bytes.
bool keepsAllButInvisibleCharacters(std::string_view in, std::string_view out) {
    while (!in.empty()) {
        Utf8Character d = quarvel::firstCharacter(in);
        std::size_t length = d.length == 0 ? 1 : d.length;
        std::string_view expected = d.length == 0 ? "\xEF\xBF\xBD"
                                    : holds(quarvel::unicode::kControlCharacters, d) ? " "
                                    : holds(quarvel::unicode::kIgnorableCharacters, d)
                                        ? ""
                                        : in.substr(0, length);
        if (!out.starts_with(expected)) return false;
        in.remove_prefix(length);
        out.remove_prefix(expected.size());
    }
    return out.empty();
}

// Whether text is well-formed UTF-8 without a character of either table.
bool isCleanUtf8(std::string_view text) {
    while (!text.empty()) {
        Utf8Character d = quarvel::firstCharacter(text);
        if (d.length == 0 || holds(quarvel::unicode::kControlCharacters, d) ||
            holds(quarvel::unicode::kIgnorableCharacters, d)) {
            return false;
        }
        text.remove_prefix(d.length);
    }
    return true;
}

// Whether text is nothing but whole White_Space characters.
bool isWhiteSpace(std::string_view text) {
    while (!text.empty()) {
        Utf8Character d = quarvel::firstCharacter(text);
        if (!holds(quarvel::unicode::kWhiteSpaceCharacters, d)) return false;
        text.remove_prefix(d.length);
    }
    return true;
}

// Whether the last whole character of text is White_Space.
bool endsInWhiteSpace(std::string_view text) {
    for (std::size_t length = 1; length <= 4 && length <= text.size(); ++length) {
        Utf8Character d = quarvel::firstCharacter(text.substr(text.size() - length));
        if (d.length == length) return holds(quarvel::unicode::kWhiteSpaceCharacters, d);
    }
    return false;
}

void checkTrimmed(std::string_view text) {
    const std::string_view trimmed = quarvel::trimmedWhiteSpace(text);
    if (!trimmed.empty()) {
        const auto begin = static_cast<std::size_t>(trimmed.data() - text.data());
        if (begin > text.size() || text.size() - begin < trimmed.size()) std::abort();
        if (!isWhiteSpace(text.substr(0, begin))) std::abort();
        if (!isWhiteSpace(text.substr(begin + trimmed.size()))) std::abort();
    } else if (!isWhiteSpace(text)) {
        std::abort();
    }
    if (holds(quarvel::unicode::kWhiteSpaceCharacters, quarvel::firstCharacter(trimmed))) {
        std::abort();
    }
    if (endsInWhiteSpace(trimmed)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string shown = quarvel::displayText(text);
    if (!keepsAllButInvisibleCharacters(text, shown)) std::abort();
    if (shown.size() > 3 * text.size()) std::abort();
    if (!isCleanUtf8(shown)) std::abort();
    if (quarvel::displayText(shown) != shown) std::abort();
    checkTrimmed(text);
    checkTrimmed(shown);
    return 0;
}
