#pragma once

#include <string>
#include <string_view>

namespace quarvel {

// The text as it is shown, reported, copied and sent, from Unicode's data files
// (inventory/unicode_tables.cpp):
// - each character Unicode draws as nothing (Default_Ignorable_Code_Point: the soft hyphen, the
//   zero-width characters and joiners, the bidirectional marks, embeddings, overrides and
//   isolates, the byte order mark, the variation selectors, the tag characters, the Hangul fillers
//   and the like) is removed, so "Sys<soft hyphen>tem" reads "System", as anyone sees it;
// - each other character that steers the layout instead of showing (the controls C0, DEL and C1
//   with NEL, the line and paragraph separators, the other format characters such as the Arabic
//   number signs and the interlinear annotation characters, the noncharacters) becomes one space,
//   so that words it parted stay apart.
// - each byte that is not part of well-formed UTF-8 becomes U+FFFD REPLACEMENT CHARACTER, as a
//   window and the JSON show it; so no removal can join the bytes around it into a character.
// A value read from the machine then cannot add lines to the report, reach a terminal as a command,
// or show as other text than the address sends. Other text comes back byte for byte.
std::string displayText(std::string_view text);

// The text without the characters Unicode calls White_Space (the space, the no-break space, the
// ideographic space, the em space, ...) at its start and its end.
std::string_view trimmedWhiteSpace(std::string_view text);

}  // namespace quarvel
