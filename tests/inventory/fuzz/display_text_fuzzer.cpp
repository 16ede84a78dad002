// Every management value passes controlsAsSpaces before it is shown, reported, copied or sent, so
// it meets any bytes a machine holds. Whatever they are, what comes out is what went in with whole
// characters of Unicode's invisible classes (inventory/unicode_tables.cpp) each replaced by one
// space and every other byte kept in its place: so it holds no C0 or DEL byte, is never longer, and
// comes out of a second pass unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "inventory/control_characters.h"
#include "inventory/unicode_tables.h"
#include "inventory/utf8.h"

namespace {

bool isInvisible(quarvel::Utf8Character d) {
    return d.length != 0 &&
           quarvel::unicode::rangeHolding(quarvel::unicode::kInvisibleCharacters, d.c);
}

// Walks what went in and what came out side by side: a character of the invisible classes is one
// space, anything else (a stray byte included) the same bytes.
bool keepsAllButInvisibleCharacters(std::string_view in, std::string_view out) {
    while (!in.empty()) {
        quarvel::Utf8Character d = quarvel::firstCharacter(in);
        std::size_t length = d.length == 0 ? 1 : d.length;
        std::string_view expected = isInvisible(d) ? " " : in.substr(0, length);
        if (!out.starts_with(expected)) return false;
        in.remove_prefix(length);
        out.remove_prefix(expected.size());
    }
    return out.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string shown = quarvel::controlsAsSpaces(text);
    if (!keepsAllButInvisibleCharacters(text, shown)) std::abort();
    if (shown.size() > text.size()) std::abort();
    for (char c : shown) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) std::abort();
    }
    if (quarvel::controlsAsSpaces(shown) != shown) std::abort();
    return 0;
}
