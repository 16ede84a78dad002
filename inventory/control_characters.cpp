#include "inventory/control_characters.h"

namespace quarvel {
namespace {

constexpr unsigned char kC1Lead = 0xC2;  // UTF-8 lead byte of U+0080 to U+00BF

bool isC0OrDelete(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

bool isC1Trail(unsigned char byte) {
    return byte >= 0x80 && byte <= 0x9F;
}

}  // namespace

std::string controlsAsSpaces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (isC0OrDelete(byte)) {
            out += ' ';
        } else if (byte == kC1Lead && i + 1 < text.size() &&
                   isC1Trail(static_cast<unsigned char>(text[i + 1]))) {
            out += ' ';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace quarvel
