// The cut against Unicode's own test cases for the version of its data files the tables come from.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "inventory/grapheme_cut.h"
#include "inventory/utf8.h"

namespace quarvel {
namespace {

// One line of Unicode's GraphemeBreakTest.txt: its characters as UTF-8, and the byte offsets
// between characters where a cluster ends ("÷") and where it does not ("×").
struct BreakTest {
    std::string text;
    std::set<std::size_t> breaks;
    std::vector<std::size_t> between;
    std::string line;
};

std::vector<BreakTest> unicodeBreakTests() {
    std::ifstream file(std::string(QUARVEL_UNICODE_DATA) + "/auxiliary/GraphemeBreakTest.txt");
    std::vector<BreakTest> tests;
    for (std::string line; std::getline(file, line);) {
        std::istringstream fields(line.substr(0, line.find('#')));
        BreakTest test{{}, {}, {}, line};
        for (std::string field; fields >> field;) {
            if (field == "\xC3\xB7") {  // ÷
                test.breaks.insert(test.text.size());
            } else if (field == "\xC3\x97") {  // ×
                test.between.push_back(test.text.size());
            } else {
                appendUtf8(test.text, static_cast<char32_t>(std::stoul(field, nullptr, 16)));
            }
        }
        if (!test.text.empty()) tests.push_back(std::move(test));
    }
    return tests;
}

// Every case Unicode gives for its version of the rules: a cut at each limit ends at the last
// cluster end within it, or, within the first cluster, at the last character's start.
TEST(GraphemeCut, EndsWhereUnicodesTestsEndAShownCharacter) {
    const std::vector<BreakTest> tests = unicodeBreakTests();
    ASSERT_GT(tests.size(), 500u) << "Unicode's GraphemeBreakTest.txt, from unicode-data";
    for (const BreakTest& test : tests) {
        std::set<std::size_t> characters(test.breaks);
        characters.insert(test.between.begin(), test.between.end());
        for (std::size_t limit = 0; limit <= test.text.size(); ++limit) {
            auto lastAtMost = [&](const std::set<std::size_t>& ends) {
                return *std::prev(ends.upper_bound(limit));
            };
            std::size_t cluster = lastAtMost(test.breaks);
            std::size_t want = cluster > 0 ? cluster : lastAtMost(characters);
            ASSERT_EQ(graphemeCut(test.text, limit), want) << test.line << "\nlimit " << limit;
        }
    }
}

}  // namespace
}  // namespace quarvel
