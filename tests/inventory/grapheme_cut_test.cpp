#include "inventory/grapheme_cut.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarvel {
namespace {

TEST(GraphemeCut, KeepsWhatShowsAsOneCharacterWhole) {
    const std::string eAcute = "e\xCC\x81";                       // e, combining acute
    const std::string flag = "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA";  // D, E regional indicators
    const std::string family = "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";  // woman ZWJ girl
    struct Case {
        std::string text;
        std::size_t limit;
        std::size_t cut;
    };
    const std::vector<Case> cases{
        {"ab" + eAcute, 5, 5},
        {"ab" + eAcute + "x", 4, 2},  // not "abe" without its accent
        {"ab" + eAcute + "x", 5, 5},
        {"a" + flag + flag, 9, 9},
        {"a" + flag + flag, 8, 1},  // not a lone regional indicator
        {"a" + flag + flag, 13, 9},
        {"a" + family, 9, 1},
        {"a" + family + "b", 12, 12},
        {"\r\n", 1, 1},                                  // the first cluster alone is too long
        {"ab" + std::string(5, '\xCC'), 4, 4},           // stray bytes count one each
        {"e\xCC\x81\xCC\x81\xCC\x81", 4, 3},             // within the first cluster, at a character
        {"\xED\x95\x9C\xEA\xB8\x80", 5, 3},              // Hangul syllables
        {"\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB", 8, 6},  // one syllable of three jamo
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(graphemeCut(c.text, c.limit), c.cut) << c.text << " within " << c.limit;
    }
}

}  // namespace
}  // namespace quarvel
