#include "inventory/control_characters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarvel {
namespace {

TEST(ControlCharacters, EachBecomesOneSpaceAndOtherTextKeepsItsBytes) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"DIMM0\r\nhttp://evil.example/\r\nSlots: DIMM0",
         "DIMM0  http://evil.example/  Slots: DIMM0"},
        {"\x1B[2Jclear", " [2Jclear"},
        {"tab\there\vvt\fff", "tab here vt ff"},
        {std::string("nul\0end", 7), "nul end"},
        {"\x01\x1F\x7F", "   "},
        {"next\xC2\x85line", "next line"},  // NEL
        {"\xC2\x80\xC2\x9F", "  "},         // the first and last C1 controls
        {"\xC2\xA0\xC2\xA9 caf\xC3\xA9 ~", "\xC2\xA0\xC2\xA9 caf\xC3\xA9 ~"},
        // A right-to-left override: "Dell" then "moc.live//:ptth" shown as "Dellhttp://evil.com".
        {"Dell\xE2\x80\xAEmoc.live//:ptth", "Dell moc.live//:ptth"},
        {"Installed RAM\xE2\x80\xA8: 512 GB\xE2\x80\xA9", "Installed RAM : 512 GB "},
        // Each bidirectional mark, embedding, override and isolate, each zero-width character.
        {"\xD8\x9C|\xE2\x80\x8E|\xE2\x80\x8F|\xE2\x80\xAA|\xE2\x80\xAB|\xE2\x80\xAC|"
         "\xE2\x80\xAD|\xE2\x81\xA6|\xE2\x81\xA7|\xE2\x81\xA8|\xE2\x81\xA9",
         " | | | | | | | | | | "},
        {"\xE2\x80\x8B|\xE2\x80\x8C|\xE2\x80\x8D|\xE2\x81\xA0|\xEF\xBB\xBF", " | | | | "},
        // Their neighbours show as themselves: an Arabic semicolon, a hair space, a hyphen, a
        // one-dot leader, a narrow no-break space, a medium mathematical space, a function
        // application, a deprecated format character, a half-width space's neighbour.
        {"\xD8\x9B\xE2\x80\x8A\xE2\x80\x90\xE2\x80\xA7\xE2\x80\xAF\xE2\x81\x9F\xE2\x81\xA1"
         "\xE2\x81\xAA\xEF\xBB\xBE",
         "\xD8\x9B\xE2\x80\x8A\xE2\x80\x90\xE2\x80\xA7\xE2\x80\xAF\xE2\x81\x9F\xE2\x81\xA1"
         "\xE2\x81\xAA\xEF\xBB\xBE"},
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xC5\xBD\xC3\xB6\xC3\xB1",
         "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xC5\xBD\xC3\xB6\xC3\xB1"},
        // Bytes that are not UTF-8, an override's bytes cut short or spelt overlong among them,
        // stay as they are.
        {"\xE2\x80 \xE2 \xF0\x82\x80\xAE \xE0\x80\xAE \xFF",
         "\xE2\x80 \xE2 \xF0\x82\x80\xAE \xE0\x80\xAE \xFF"},
        {"\xE2\x82\xAC 5 \xF0\x9F\x98\x80", "\xE2\x82\xAC 5 \xF0\x9F\x98\x80"},
        {"ends in a lead byte \xC2", "ends in a lead byte \xC2"},
        {"", ""},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(controlsAsSpaces(text), shown) << text;
}

}  // namespace
}  // namespace quarvel
