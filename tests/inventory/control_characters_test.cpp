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
        {"\xC2\xA0\xC2\xA9 caf\xC3\xA9 \xE2\x80\xA8 ~",
         "\xC2\xA0\xC2\xA9 caf\xC3\xA9 \xE2\x80\xA8 ~"},
        {"\xE2\x82\xAC 5 \xF0\x9F\x98\x80", "\xE2\x82\xAC 5 \xF0\x9F\x98\x80"},
        {"ends in a lead byte \xC2", "ends in a lead byte \xC2"},
        {"", ""},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(controlsAsSpaces(text), shown) << text;
}

}  // namespace
}  // namespace quarvel
