#pragma once

#include <string>
#include <string_view>

namespace quarvel {

// The text with each control character replaced by one space: C0 (U+0000 to U+001F), DEL (U+007F)
// and C1 (U+0080 to U+009F, NEL among them), and the invisible characters that steer the layout of
// text: the bidirectional marks, embeddings, overrides and isolates (U+061C, U+200E, U+200F,
// U+202A to U+202E, U+2066 to U+2069), the zero-width characters (U+200B to U+200D, U+2060,
// U+FEFF) and the line and paragraph separators (U+2028, U+2029). A value read from the machine
// then cannot add lines to the report, reach a terminal as a command, or show as other text than
// the address sends. Text without them, and bytes that are not UTF-8, come back byte for byte.
std::string controlsAsSpaces(std::string_view text);

}  // namespace quarvel
