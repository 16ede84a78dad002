#pragma once

#include <string>
#include <string_view>

namespace quarvel {

// The text with each control character replaced by one space: C0 (U+0000 to U+001F), DEL (U+007F)
// and C1 (U+0080 to U+009F, NEL among them; in UTF-8 the bytes C2 80 to C2 9F). A value read from
// the machine then cannot add lines to the report or reach a terminal as a command. Text without
// control characters comes back byte for byte.
std::string controlsAsSpaces(std::string_view text);

}  // namespace quarvel
