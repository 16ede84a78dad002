/*
 * Checks that FactObject::set shortens a Name longer than kTextLimit to whole characters, and that
 * hadATextCut is true exactly when something was dropped.
 */
#include "platform/linux/machine_facts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/linux/property_value_printer.h"

namespace quarvel::linux_os {
namespace {

// A text past the bound keeps its first whole characters, as shown, that fit in it.
TEST(FactObject, TextsKeepTheirFirstCharactersThatFit) {
    const std::string euro = "\xE2\x82\xAC";
    const std::string smile = "\xF0\x9F\x98\x80";
    const std::string acute = "\xCC\x81";                         // combining, after an e
    const std::string flag = "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA";  // two regional indicators
    struct Case {
        std::string text;
        std::string kept;
    };
    // Most texts end one byte past kTextLimit at a different boundary. For example, kTextLimit - 4
    // x's, the 4-byte smile and y keep the smile, while kTextLimit - 2 x's, e and the 2-byte acute
    // lose the e along with its mark. A flag's two 4-byte indicators are kept or dropped together.
    const std::vector<Case> cases{
        {std::string(kTextLimit, 'x'), std::string(kTextLimit, 'x')},
        {std::string(kTextLimit + 1, 'x'), std::string(kTextLimit, 'x')},
        {std::string(kTextLimit - 1, 'x') + "\xC3\xA9", std::string(kTextLimit - 1, 'x')},
        {std::string(kTextLimit - 2, 'x') + euro, std::string(kTextLimit - 2, 'x')},
        {std::string(kTextLimit - 3, 'x') + smile, std::string(kTextLimit - 3, 'x')},
        {std::string(kTextLimit - 4, 'x') + smile + "y", std::string(kTextLimit - 4, 'x') + smile},
        {std::string(1 << 20, 'x'), std::string(kTextLimit, 'x')},
        {std::string(kTextLimit - 2, 'x') + "e" + acute, std::string(kTextLimit - 2, 'x')},
        {std::string(kTextLimit - 3, 'x') + "e" + acute + "y",
         std::string(kTextLimit - 3, 'x') + "e" + acute},
        {std::string(kTextLimit - 4, 'x') + flag, std::string(kTextLimit - 4, 'x')},
        {std::string(kTextLimit - 8, 'x') + flag + flag, std::string(kTextLimit - 8, 'x') + flag},
    };
    for (const Case& c : cases) {
        FactObject object;
        object.set("Name", c.text);
        object.set("Speed", 2400);
        EXPECT_EQ(object.read("Name"), c.kept) << c.text.size() << " bytes";
        // The first case, exactly kTextLimit bytes, is kept whole and must not count as cut.
        EXPECT_EQ(object.hadATextCut(), c.kept != c.text) << c.text.size() << " bytes";
    }
}

}  // namespace
}  // namespace quarvel::linux_os
