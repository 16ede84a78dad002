#include "platform/linux/firmware_text.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

#include "platform/linux/machine_facts.h"

namespace quarvel::linux_os {
namespace {

TEST(FirmwareText, ValidUtf8KeptAndOtherBytesReadAsWindows1252) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Plain ASCII  ", "Plain ASCII  "},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
        {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},
        {"\xE2\x82\xAC 5", "\xE2\x82\xAC 5"},
        {"\xE2\x82", "\xC3\xA2\xE2\x80\x9A"},                              // a sequence cut short
        {"\xC0\xAF", "\xC3\x80\xC2\xAF"},                                  // overlong
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},                  // a surrogate
        {"\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},  // beyond U+10FFFF
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        // The bytes Windows-1252 gives characters of their own, where Latin-1 has control ones.
        {"ThinkPad\x99", "ThinkPad\xE2\x84\xA2"},
        {"\x80 \x85 \x92\x96\x97 \x8A\x9F",
         "\xE2\x82\xAC \xE2\x80\xA6 \xE2\x80\x99\xE2\x80\x93\xE2\x80\x94 \xC5\xA0\xC5\xB8"},
        {"\xA0\xAE\xFF", "\xC2\xA0\xC2\xAE\xC3\xBF"},
        // Its five undefined bytes stay control characters, which the scan then shows as spaces.
        {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(firmwareText(bytes), text) << bytes;
}

// Every byte from 0x80 up, alone and so never UTF-8, reads as glibc's iconv reads Windows-1252;
// the five bytes iconv refuses, which Windows-1252 leaves undefined, as the C1 controls of the same
// value.
TEST(FirmwareText, EachLegacyByteAsIconvReadsWindows1252) {
    iconv_t cp1252 = iconv_open("UTF-8", "CP1252");
    ASSERT_NE(cp1252, reinterpret_cast<iconv_t>(-1));
    std::string undefined;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        std::string in(1, static_cast<char>(byte));
        char out[8] = {};
        char* inAt = in.data();
        char* outAt = out;
        std::size_t inLeft = 1, outLeft = sizeof out;
        std::string want;
        if (iconv(cp1252, &inAt, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1)) {
            undefined += in;
            want = {'\xC2', static_cast<char>(byte)};
        } else {
            want.assign(out, outAt);
        }
        EXPECT_EQ(firmwareText(in), want) << "byte " << byte;
        EXPECT_EQ(firmwareText("a" + in + "z"), "a" + want + "z") << "byte " << byte;
    }
    iconv_close(cp1252);
    EXPECT_EQ(undefined, "\x81\x8D\x8F\x90\x9D");
}

// Only what a text can keep is read, and one character more to show that more follows, however
// long the bytes are.
TEST(FirmwareText, ReadsNoMoreThanATextKeepsAndOneCharacter) {
    const std::string euro = "\xE2\x82\xAC";
    const std::string smile = "\xF0\x9F\x98\x80";
    auto times = [](std::size_t n, const std::string& text) {
        std::string all;
        for (std::size_t i = 0; i < n; ++i) all += text;
        return all;
    };
    const std::size_t huge = 16 << 20;
    const std::vector<std::pair<std::string, std::string>> cases{
        {std::string(kTextLimit, 'x'), std::string(kTextLimit, 'x')},
        {std::string(huge, 'x'), std::string(kTextLimit + 1, 'x')},
        {std::string(huge, '\x80'), times(kTextLimit / 3 + 1, euro)},
        {times(huge / 4, smile), times(kTextLimit / 4 + 1, smile)},
        {std::string(kTextLimit - 1, 'x') + "\xE9\xE9",
         std::string(kTextLimit - 1, 'x') + "\xC3\xA9"},
    };
    for (const auto& [bytes, text] : cases) {
        const std::string read = firmwareText(bytes);
        EXPECT_TRUE(read == text) << read.size() << " bytes of text from " << bytes.size();
    }
}

}  // namespace
}  // namespace quarvel::linux_os
