// Every management value passes controlsAsSpaces before it is shown, reported, copied or sent, so it
// meets any bytes a machine holds. Whatever they are, what comes out holds no C0 or DEL byte, keeps
// the length of what went in or shortens it (each character it replaces becomes one space), and
// comes out of a second pass unchanged: no character the rule replaces survives the first.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "inventory/control_characters.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string shown = quarvel::controlsAsSpaces(text);
    if (shown.size() > text.size()) std::abort();
    for (char c : shown) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) std::abort();
    }
    if (quarvel::controlsAsSpaces(shown) != shown) std::abort();
    return 0;
}
