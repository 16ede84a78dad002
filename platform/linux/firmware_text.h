#pragma once

#include <string>
#include <string_view>

namespace quarvel::linux_os {

// Text from firmware or the kernel as UTF-8, read as Windows reads it on Western systems: valid
// UTF-8 sequences are kept byte for byte, and every byte that does not belong to one is read as
// Windows-1252 (0x99 is "™"). Its five undefined bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1
// control characters of the same value. Only the start that a text of kTextLimit bytes can hold is
// read, and one character more: a longer text still comes out longer than kTextLimit, to be cut
// where its characters allow, and costs no more to read than a short one.
std::string firmwareText(std::string_view bytes);

}  // namespace quarvel::linux_os
