// The main window on a Linux machine whose firmware strings were written for Windows shows them as
// Windows does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "forms/program.h"
#include "forms/quarvel_forms.h"
#include "platform/linux/linux_management_source.h"
#include "tests/forms/recording_toolkit.h"
#include "tests/platform/linux/captured_root.h"

namespace quarvel::testing {
namespace {

TEST(LegacyFirmwareText, TheMainWindowShowsWhatWindowsShows) {
    CapturedRoot root;
    root.layOutDump(std::filesystem::path(QUARVEL_SMBIOS_DUMPS) / "Lenovo-ThinkPad-T480.bin");
    root.replace("sys/firmware/dmi/tables/DMI", "ThinkPad T480s", "ThinkPad\x99T480s");
    linux_os::LinuxManagementSource source(root.path());
    RecordingToolkit toolkit;
    Program program{toolkit};
    program.run([&] { startQuarvel(program, {source, "shop.test"}); });
    toolkit.click("Dialog", "OKButton");
    toolkit.tick("frmSplash", "Timer1");
    ASSERT_TRUE(toolkit.shown("Form1"));

    EXPECT_EQ(toolkit.caption("Form1", "Label24"), "ThinkPad\u2122T480s") << "the Version label";
    toolkit.click("Form1", "clipboardCmd");
    ASSERT_EQ(toolkit.clipboardTexts.size(), 1u);
    EXPECT_NE(toolkit.clipboardTexts[0].find("\r\nSystem Version: ThinkPad\u2122T480s\r\n"),
              std::string::npos);
}

}  // namespace
}  // namespace quarvel::testing
