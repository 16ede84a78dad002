#include "inventory/control_characters.h"

#include "inventory/unicode_tables.h"
#include "inventory/utf8.h"

namespace quarvel {

std::string controlsAsSpaces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        Utf8Character d = firstCharacter(text);
        std::size_t length = d.length == 0 ? 1 : d.length;  // a stray byte stays as it is
        if (d.length != 0 && unicode::rangeHolding(unicode::kInvisibleCharacters, d.c)) {
            out += ' ';
        } else {
            out.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return out;
}

bool isBlank(std::string_view text) {
    while (!text.empty()) {
        Utf8Character d = firstCharacter(text);
        if (d.length == 0 || !unicode::rangeHolding(unicode::kWhiteSpaceCharacters, d.c)) {
            return false;
        }
        text.remove_prefix(d.length);
    }
    return true;
}

}  // namespace quarvel
