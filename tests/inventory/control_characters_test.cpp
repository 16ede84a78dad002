#include "inventory/control_characters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarvel {
namespace {

TEST(DisplayText, ControlsBecomeOneSpaceInvisiblesGoAndOtherTextKeepsItsBytes) {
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
        {"Dell\xE2\x80\xAEmoc.live//:ptth", "Dellmoc.live//:ptth"},
        {"Installed RAM\xE2\x80\xA8: 512 GB\xE2\x80\xA9", "Installed RAM : 512 GB "},
        // Drawn as nothing, so gone: each bidirectional mark, embedding, override and isolate,
        // each zero-width character and joiner, the byte order mark.
        {"\xD8\x9C|\xE2\x80\x8E|\xE2\x80\x8F|\xE2\x80\xAA|\xE2\x80\xAB|\xE2\x80\xAC|"
         "\xE2\x80\xAD|\xE2\x81\xA6|\xE2\x81\xA7|\xE2\x81\xA8|\xE2\x81\xA9",
         "||||||||||"},
        {"\xE2\x80\x8B|\xE2\x80\x8C|\xE2\x80\x8D|\xE2\x81\xA0|\xEF\xBB\xBF", "||||"},
        // The soft hyphen, the combining grapheme joiner, the Hangul fillers, a Khmer inherent
        // vowel, the Mongolian variation selectors and vowel separator, the invisible operators,
        // the deprecated format characters, the variation selectors: gone too.
        {"Sys\xC2\xADtem|\xCD\x8F|\xE1\x85\x9F\xE1\x85\xA0|\xE1\x9E\xB4|\xE1\xA0\x8B\xE1\xA0\x8E|"
         "\xE2\x81\xA1\xE2\x81\xA4|\xE2\x81\xAA\xE2\x81\xAF|\xE3\x85\xA4|\xEF\xBE\xA0|"
         "\xEF\xB8\x80\xEF\xB8\x8F",
         "System|||||||||"},
        // Format characters Unicode does not draw as nothing, and the noncharacters: a space each.
        // The interlinear annotation characters, the noncharacters, the Arabic and Syriac number
        // signs and end of ayah.
        {"\xEF\xBF\xB9\xEF\xBF\xBB|\xEF\xBF\xBE\xEF\xBF\xBF|\xEF\xB7\x90|\xD8\x80\xDB\x9D\xDC\x8F",
         "  |  | |   "},
        // Beyond the first plane: a variation selector, the tag characters ("Dell" then
        // "&site=evil" in tags shows as "Dell"), a shorthand format control and a musical beam are
        // gone; a Kaithi number sign, an Egyptian format control, the plane-one and last
        // noncharacters are a space each.
        {"\xF3\xA0\x84\x80|Dell\xF3\xA0\x80\x81\xF3\xA0\x80\xA6\xF3\xA0\x81\xB3\xF3\xA0\x81\xBF|"
         "\xF0\x9B\xB2\xA0|\xF0\x9D\x85\xB3|"
         "\xF0\x91\x82\xBD|\xF0\x93\x90\xB0|\xF0\x9F\xBF\xBE|\xF4\x8F\xBF\xBF",
         "|Dell||| | | | "},
        // Emoji sequences lose their joiners and presentation selectors, and show as their parts:
        // a family of man, woman and girl; a red heart; a rainbow flag.
        {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7|"
         "\xE2\x9D\xA4\xEF\xB8\x8F|\xF0\x9F\x8F\xB3\xEF\xB8\x8F\xE2\x80\x8D\xF0\x9F\x8C\x88",
         "\xF0\x9F\x91\xA8\xF0\x9F\x91\xA9\xF0\x9F\x91\xA7|\xE2\x9D\xA4|"
         "\xF0\x9F\x8F\xB3\xF0\x9F\x8C\x88"},
        // Their neighbours show as themselves: an Arabic semicolon, a hair space, a hyphen, a
        // one-dot leader, a narrow no-break space, a medium mathematical space, an unassigned
        // neighbour of the byte order mark, a half-width Hangul letter, a replacement character,
        // a private-use character, an unassigned character before the plane-14 noncharacters.
        {"\xD8\x9B\xE2\x80\x8A\xE2\x80\x90\xE2\x80\xA7\xE2\x80\xAF\xE2\x81\x9F\xEF\xBB\xBE"
         "\xEF\xBE\xA1\xEF\xBF\xBD\xEE\x80\x80\xF3\x9F\xBF\xBD",
         "\xD8\x9B\xE2\x80\x8A\xE2\x80\x90\xE2\x80\xA7\xE2\x80\xAF\xE2\x81\x9F\xEF\xBB\xBE"
         "\xEF\xBE\xA1\xEF\xBF\xBD\xEE\x80\x80\xF3\x9F\xBF\xBD"},
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xC5\xBD\xC3\xB6\xC3\xB1",
         "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xC5\xBD\xC3\xB6\xC3\xB1"},
        // Bytes that are not UTF-8, an override's bytes cut short or spelt overlong among them,
        // are each a replacement character.
        {"\xE2\x80 \xE2 \xF0\x82\x80\xAE \xE0\x80\xAE \xFF",
         "\uFFFD\uFFFD \uFFFD \uFFFD\uFFFD\uFFFD\uFFFD \uFFFD\uFFFD\uFFFD \uFFFD"},
        // Nor does a removed character join the bytes around it into another: an override's
        // first two bytes, a soft hyphen, its last byte.
        {"Dell\xE2\x80\xC2\xAD\xAE", "Dell\uFFFD\uFFFD\uFFFD"},
        {"\xE2\x82\xAC 5 \xF0\x9F\x98\x80", "\xE2\x82\xAC 5 \xF0\x9F\x98\x80"},
        {"ends in a lead byte \xC2", "ends in a lead byte \uFFFD"},
        {"", ""},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(displayText(text), shown) << text;
}

TEST(DisplayText, TrimmedOfWhiteSpaceAtBothEnds) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", ""},
        {"   ", ""},
        {"\xC2\xA0\xE3\x80\x80\xE2\x80\x8A \t", ""},  // no-break, ideographic, hair spaces
        {"None\xC2\xA0", "None"},
        {"\xE3\x80\x80"
         "ASUS\xE2\x80\x83",
         "ASUS"},                                        // ideographic, em space
        {"\xE1\x9A\x80X\xE2\x80\xAF\xE2\x81\x9F", "X"},  // Ogham, narrow, mathematical
        {" Acme\xC2\xA0\xC2\xA0Systems ", "Acme\xC2\xA0\xC2\xA0Systems"},  // inner ones stay
        {" . ", "."},
        {" \xE3\x85\xA4 ", "\xE3\x85\xA4"},    // a Hangul filler is not White_Space
        {" \xA0 ", "\xA0"},                    // nor is a stray byte
        {"X \xE2\x80\x8B", "X \xE2\x80\x8B"},  // nor a zero-width space
    };
    for (const auto& [text, trimmed] : cases) EXPECT_EQ(trimmedWhiteSpace(text), trimmed) << text;
}

}  // namespace
}  // namespace quarvel
