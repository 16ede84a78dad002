#pragma once

#include <string>
#include <string_view>

namespace quarvel {

// The text with each character that shows as nothing or steers the layout instead of showing
// replaced by one space: Unicode's control and format characters (general categories Cc and Cf:
// C0, DEL, C1 with NEL, the bidirectional marks, embeddings, overrides and isolates, the zero-width
// characters, the byte order mark, the tag characters, the interlinear annotation characters, the
// invisible operators, the Arabic and Syriac number signs), the line and paragraph separators (Zl,
// Zp), every Default_Ignorable_Code_Point (the soft hyphen, the variation selectors, the Hangul
// fillers and the like) and the noncharacters (U+FFFE, U+FFFF, ...), as Unicode's data files list
// them (inventory/unicode_tables.cpp). A value read from the machine then cannot add lines to the
// report, reach a terminal as a command, or show as other text than the address sends. Text
// without them, and bytes that are not UTF-8, come back byte for byte.
std::string controlsAsSpaces(std::string_view text);

// Whether a text shows nothing: it is empty or holds only Unicode's White_Space characters.
bool isBlank(std::string_view text);

}  // namespace quarvel
