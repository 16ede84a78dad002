// The main window on a Linux machine whose firmware strings were written for Windows shows them as
// Windows does, and shows no invisible text.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "forms/program.h"
#include "forms/quarvel_forms.h"
#include "platform/linux/linux_management_source.h"
#include "tests/forms/recording_toolkit.h"
#include "tests/platform/linux/captured_root.h"

namespace quarvel::testing {
namespace {

// The program on the machine under root, through the notice and the splash to the main window.
struct MainWindow {
    explicit MainWindow(const CapturedRoot& root) : source(root.path()) {
        program.run([this] { startQuarvel(program, {source, "shop.test"}); });
        toolkit.click("Dialog", "OKButton");
        toolkit.tick("frmSplash", "Timer1");
    }

    linux_os::LinuxManagementSource source;
    RecordingToolkit toolkit;
    Program program{toolkit};
};

TEST(LegacyFirmwareText, TheMainWindowShowsWhatWindowsShows) {
    CapturedRoot root;
    root.layOutDump(std::filesystem::path(QUARVEL_SMBIOS_DUMPS) / "Lenovo-ThinkPad-T480.bin");
    root.replace("sys/firmware/dmi/tables/DMI", "ThinkPad T480s", "ThinkPad\x99T480s");
    MainWindow window(root);
    RecordingToolkit& toolkit = window.toolkit;
    ASSERT_TRUE(toolkit.shown("Form1"));

    EXPECT_EQ(toolkit.caption("Form1", "Label24"), "ThinkPad\u2122T480s") << "the Version label";
    toolkit.click("Form1", "clipboardCmd");
    ASSERT_EQ(toolkit.clipboardTexts.size(), 1u);
    EXPECT_NE(toolkit.clipboardTexts[0].find("\r\nSystem Version: ThinkPad\u2122T480s\r\n"),
              std::string::npos);
}

// Invisible characters in the identity strings are shown as nothing in the window, and the address
// sends what the window shows: tag characters spelling "&site=evil" after "Dell"; a soft hyphen (a
// Windows-1252 byte) that hid a board maker's placeholder, which then stands as one, so the board's
// model is looked up; a version of one Hangul filler, which is no version at all; and a serial
// number between two no-break spaces (Windows-1252 bytes too).
TEST(LegacyFirmwareText, InvisibleCharactersAreShownAsNothing) {
    std::string tags = "\xF3\xA0\x80\x81";  // LANGUAGE TAG
    for (char c : std::string("&site=evil")) {
        tags += {'\xF3', '\xA0', static_cast<char>(0x80 | (c >> 6)),
                 static_cast<char>(0x80 | (c & 0x3F))};
    }
    CapturedRoot root;
    root.write("sys/class/dmi/id/sys_vendor", "Dell" + tags + "\n");
    root.write("sys/class/dmi/id/product_name", "Sys\xADtem Product Name\n");
    root.write("sys/class/dmi/id/product_version", "\xE3\x85\xA4\n");
    root.write("sys/class/dmi/id/product_serial",
               "\xA0"
               "5CG1234\xA0\n");
    root.write("sys/class/dmi/id/board_vendor", "Dell Inc.\n");
    root.write("sys/class/dmi/id/board_name", "0X8DXD\n");
    root.write("proc/meminfo", "MemTotal: 8388608 kB\n");
    MainWindow window(root);
    RecordingToolkit& toolkit = window.toolkit;
    ASSERT_TRUE(toolkit.shown("Form1"));

    EXPECT_EQ(toolkit.caption("Form1", "Label21"), "Dell");
    EXPECT_EQ(toolkit.caption("Form1", "Label22"), "Not Available");
    EXPECT_EQ(toolkit.caption("Form1", "Label24"), "");
    const std::vector<std::string> addresses = toolkit.navigations("Form1", "WB");
    ASSERT_EQ(addresses.size(), 1u);
    EXPECT_EQ(addresses[0].substr(0, addresses[0].find("&maxmemory")),
              "http://shop.test/mc/quarvel.asp?manufacturer=Dell&mdlname=0X8DXD&bName=0X8DXD");
    toolkit.click("Form1", "clipboardCmd");
    ASSERT_EQ(toolkit.clipboardTexts.size(), 1u);
    EXPECT_NE(toolkit.clipboardTexts[0].find("\r\nIdentifyingNumber: 5CG1234\r\n"),
              std::string::npos)
        << toolkit.clipboardTexts[0];
}

}  // namespace
}  // namespace quarvel::testing
