/*
 * Drives the main window Form1 through the QuarvelTest fixture, whose RecordingToolkit records
 * captions, list rows, clipboard texts, message boxes and started browsers. Tests that need other
 * hardware replace or extend source before startToMainWindow. The tests cover: lists that select
 * in step, value labels placed beside their captions, clipboard retries, the over-long retailer
 * address, chat links and browser failures, null and placeholder facts, and a machine with no
 * modules.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "forms/form1_layout.h"
#include "tests/forms/quarvel_fixture.h"

namespace quarvel::testing {
namespace {

using ::testing::ElementsAre;
using MessageBox = RecordingToolkit::MessageBox;

// Both chat controls must open exactly this address.
constexpr char kChatAddress[] = "http://shop.test/support/UserPreChat.aspx?ref=CustomerScanWindow";

// Adds two 1 GiB modules (1073741824 bytes) at 800 MHz in DIMM4 and DIMM6 to the typical machine's
// two, making four rows; row 2 is DIMM4.
ScriptedManagementSource fourModules() {
    ScriptedManagementSource source = typicalMachine();
    for (const char* slot : {"DIMM4", "DIMM6"}) {
        source.add("Win32_PhysicalMemory", {{"Capacity", "1073741824"},
                                            {"MemoryType", 24},
                                            {"Speed", 800},
                                            {"DeviceLocator", slot}});
    }
    return source;
}

// The parameter is the list whose row is clicked.
class ListLinking : public QuarvelTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(ListLinking, ARowClickedInOneListIsSelectedInTheOtherTwo) {
    source = fourModules();
    startToMainWindow();
    // Clicks row 2 of the parameter list; the other two lists must follow it to the same index.
    toolkit.selectRow("Form1", GetParam(), 2);
    for (const char* list : {"slotsLst", "memoryLst", "speedLst"}) {
        EXPECT_EQ(toolkit.listIndex("Form1", list), 2) << list;
    }
    EXPECT_EQ(toolkit.rows("Form1", "slotsLst")[2], "DIMM4");
    EXPECT_EQ(toolkit.rows("Form1", "speedLst")[2], "800 MHz");
}

// The name generator uses each list's name as the test's suffix.
INSTANTIATE_TEST_SUITE_P(EachList, ListLinking,
                         ::testing::Values("speedLst", "memoryLst", "slotsLst"),
                         [](const auto& list) { return list.param; });

// Each value label shows its own fact, in its frame beside the caption that names it, as the user
// reads the window. On the typical machine every fact differs from every other.
TEST_F(QuarvelTest, EveryValueLabelShowsItsFactBesideItsCaption) {
    // One expected fact: the frame's caption, the caption on its line, the label's name and the
    // text it must show.
    struct Row {
        const char *frame, *caption, *valueLabel, *shown;
    };
    const Row rows[] = {
        {"System", "Manufacturer", "Label21", "Acme"},
        {"System", "Model", "Label22", "X100"},
        {"System", "Version", "Label24", "Rev A"},
        {"System", "Identifying No", "Label25", "SN-0042"},
        {"System", "Type", "Label26", "X86-based PC"},
        {"Processor", "Name", "Label27", "Acme Processor 800"},
        {"Processor", "Manufacturer", "Label28", "GenuineAcme"},
        {"Processor", "Speed", "Label41", "800"},
        {"Processor", "FSB", "Label29", "200"},
        {"Motherboard", "Manufacturer", "Label30", "Acme Boards"},
        {"Motherboard", "Model", "Label31", "X100-MB"},
        {"Bios", "Manufacturer", "Label32", "Acme BIOS Ltd"},
        {"Bios", "Version", "Label33", "1.02"},
        {"Memory", "Manufacturer", "Label34", "Acme Memory Co"},
        {"Memory", "Installed RAM", "Label35", "1 GB"},
        {"Memory", "Maximum RAM", "Label36", "4 GB"},
        {"Memory", "No Of Slots", "Label37", "4  (Currently Memory in 2 Slots)"},
    };
    startToMainWindow();
    const std::span<const ControlLayout> controls = form1Layout().controls;
    std::set<std::string> shown;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.valueLabel);
        // The value label is found in the layout by name; ASSERT_NE ends the whole test if a name
        // is absent.
        const auto value =
            std::find_if(controls.begin(), controls.end(),
                         [&](const ControlLayout& c) { return c.name == row.valueLabel; });
        ASSERT_NE(value, controls.end());
        // A label's container is its frame, so the container's caption must be the frame's title.
        EXPECT_EQ(toolkit.caption("Form1", value->container), row.frame);
        std::vector<std::string> beside;  // the labels on its line, to its left
        for (const ControlLayout& c : controls) {
            // A caption sits in the same container, at the same top and further left; exactly one
            // such label must exist.
            if (c.kind == ControlKind::Label && c.container == value->container &&
                c.bounds.top == value->bounds.top && c.bounds.left < value->bounds.left) {
                beside.push_back(toolkit.caption("Form1", c.name));
            }
        }
        EXPECT_THAT(beside, ElementsAre(row.caption));
        EXPECT_EQ(toolkit.caption("Form1", row.valueLabel), row.shown);
        // Because every fact on this machine differs, a label showing another label's fact shows
        // up as a duplicate here.
        EXPECT_TRUE(shown.insert(row.shown).second) << row.shown << " is shown twice";
    }
    // The table must cover every entry of kValueRows, so a value label cannot be skipped.
    EXPECT_EQ(std::size(rows), kValueRows.size()) << "a value label is missing from the table";
}

TEST_F(QuarvelTest, CopyingTwicePutsTheSameReportTwice) {
    startToMainWindow();
    toolkit.click("Form1", "clipboardCmd");
    toolkit.click("Form1", "clipboardCmd");
    const std::string report = expected().report;
    EXPECT_THAT(toolkit.clipboardTexts, ElementsAre(report, report));
    EXPECT_TRUE(toolkit.messageBoxes.empty());
}

TEST_F(QuarvelTest, AClipboardHeldForAMomentIsRetried) {
    startToMainWindow();
    // Three failures, then success: one click must retry until the copy lands, without a message.
    toolkit.clipboardFailuresLeft = 3;
    toolkit.click("Form1", "clipboardCmd");
    EXPECT_EQ(toolkit.clipboardTexts.size(), 1u);
    EXPECT_TRUE(toolkit.messageBoxes.empty());
}

TEST_F(QuarvelTest, AClipboardHeldForGoodIsReportedAndTheWindowStays) {
    startToMainWindow();
    // Far more failures than any retry gets through, so the copy gives up with a message and Form1
    // stays open.
    toolkit.clipboardFailuresLeft = 1000;
    toolkit.click("Form1", "clipboardCmd");
    EXPECT_TRUE(toolkit.clipboardTexts.empty());
    EXPECT_THAT(toolkit.messageBoxes,
                ElementsAre(MessageBox{"Quarvel - System Memory Information",
                                       "The report could not be copied to the clipboard: the "
                                       "clipboard is held by another program"}));
    EXPECT_FALSE(toolkit.ended());
    EXPECT_TRUE(toolkit.shown("Form1"));
}

// A machine with more modules than the retailer's address can carry: the main window shows, then
// one message says what the page was not sent; the window's lists and the report keep every module.
TEST_F(QuarvelTest, AnAddressThatCannotCarryEveryModuleIsSaidOnceInTheWindow) {
    // 200 modules of 512 MiB in DIMM4 to DIMM203, plus the typical two, makes the 202 the message
    // counts.
    for (int i = 0; i < 200; ++i) {
        source.add("Win32_PhysicalMemory", {{"Capacity", "536870912"},
                                            {"Speed", 667},
                                            {"DeviceLocator", "DIMM" + std::to_string(i + 4)}});
    }
    bool mainWindowShown = false;
    // Runs while the message box is up, recording whether Form1 was already shown behind it.
    toolkit.whileMessageBoxShown = [&] { mainWindowShown = toolkit.shown("Form1"); };
    startToMainWindow();
    ASSERT_EQ(toolkit.messageBoxes.size(), 1u);
    EXPECT_EQ(toolkit.messageBoxes[0].title, "Quarvel - System Memory Information");
    const std::string& text = toolkit.messageBoxes[0].text;
    // Only the message's start and end are checked; the count of modules sent lies between them.
    EXPECT_TRUE(
        text.starts_with("The retailer's page takes addresses of up to 2048 bytes: it is "
                         "sent the speeds and sizes of the first "))
        << text;
    EXPECT_TRUE(text.ends_with(" of the 202 memory modules; the report lists them all.")) << text;
    EXPECT_TRUE(mainWindowShown) << "the message comes over the main window";
    EXPECT_EQ(toolkit.rows("Form1", "slotsLst").size(), 202u);
    toolkit.click("Form1", "clipboardCmd");
    ASSERT_EQ(toolkit.clipboardTexts.size(), 1u);
    // The last module (i = 199, so DIMM203) is still in the report, whose lines end in CRLF.
    EXPECT_NE(toolkit.clipboardTexts[0].find("DIMM203,\r\n"), std::string::npos);
}

TEST_F(QuarvelTest, TheBannerAndTheChatLabelOpenTheChatPage) {
    startToMainWindow();
    // Image1 is the banner and Label39 the chat label; each click starts a browser on the chat
    // address.
    toolkit.click("Form1", "Image1");
    toolkit.click("Form1", "Label39");
    EXPECT_THAT(toolkit.startedBrowsers, ElementsAre(kChatAddress, kChatAddress));
    EXPECT_TRUE(toolkit.messageBoxes.empty());
}

TEST_F(QuarvelTest, WithoutABrowserEachChatClickShowsTheMessageOnce) {
    startToMainWindow();
    // The browser now fails as it starts, so each click shows the message immediately.
    toolkit.browserMissing = true;
    toolkit.click("Form1", "Image1");
    EXPECT_EQ(toolkit.messageBoxes.size(), 1u);
    toolkit.click("Form1", "Label39");
    const MessageBox notFound{"Quarvel - System Memory Information", "Browser Not found!!!"};
    EXPECT_THAT(toolkit.messageBoxes, ElementsAre(notFound, notFound));
    EXPECT_FALSE(toolkit.ended());
}

// The desktop's opener starts, and only later finds no browser: each such failure shows the same
// message once, and the window stays for the next click.
TEST_F(QuarvelTest, ABrowserThatFailsOnceStartedShowsTheMessageOnce) {
    startToMainWindow();
    toolkit.click("Form1", "Image1");
    EXPECT_TRUE(toolkit.messageBoxes.empty());
    // The browser started by the click fails later; the message comes only then.
    toolkit.failLastBrowser();
    const MessageBox notFound{"Quarvel - System Memory Information", "Browser Not found!!!"};
    EXPECT_THAT(toolkit.messageBoxes, ElementsAre(notFound));
    toolkit.click("Form1", "Label39");
    EXPECT_THAT(toolkit.startedBrowsers, ElementsAre(kChatAddress, kChatAddress));
    // The second click started a browser but shows nothing until that browser also fails.
    EXPECT_THAT(toolkit.messageBoxes, ElementsAre(notFound));
    toolkit.failLastBrowser();
    EXPECT_THAT(toolkit.messageBoxes, ElementsAre(notFound, notFound));
    EXPECT_FALSE(toolkit.ended());
    EXPECT_TRUE(toolkit.shown("Form1"));
}

// A failure that arrives after the main window has closed finds no window to tell.
TEST_F(QuarvelTest, ABrowserFailureAfterTheWindowClosedShowsNothing) {
    startToMainWindow();
    toolkit.click("Form1", "Label39");
    // Closing Form1 ends the program before the browser's failure arrives.
    toolkit.closeBox("Form1");
    ASSERT_TRUE(toolkit.ended());
    toolkit.failLastBrowser();
    EXPECT_TRUE(toolkit.messageBoxes.empty());
}

TEST_F(QuarvelTest, NullCaptionsShowEmpty) {
    // A fresh source whose facts are null or left out.
    source = ScriptedManagementSource();
    source
        .add("Win32_ComputerSystem", {{"Manufacturer", PropertyValue::null()},
                                      {"Model", PropertyValue::null()},
                                      {"TotalPhysicalMemory", "2147483648"}})
        .add("Win32_Processor", {{"Name", "Acme 1"}, {"CurrentClockSpeed", PropertyValue::null()}})
        .add("Win32_PhysicalMemory",
             {{"Capacity", "536870912"}, {"DeviceLocator", PropertyValue::null()}});
    startToMainWindow();
    EXPECT_TRUE(toolkit.messageBoxes.empty());
    EXPECT_TRUE(toolkit.shown("Form1"));
    // The labels for manufacturer, model, speed, FSB and board model, all null or absent here,
    // must show empty text rather than fail.
    for (const char* label : {"Label21", "Label22", "Label41", "Label29", "Label31"}) {
        EXPECT_EQ(toolkit.caption("Form1", label), "") << label;
    }
    EXPECT_EQ(toolkit.caption("Form1", "Label27"), "Acme 1");
    // A module with a null DeviceLocator still gets a row, shown empty.
    EXPECT_THAT(toolkit.rows("Form1", "slotsLst"), ElementsAre(""));
    // 2147483648 bytes is 2 GiB, shown as "2 GB".
    EXPECT_EQ(toolkit.caption("Form1", "Label35"), "2 GB");
}

TEST_F(QuarvelTest, APlaceholderModelShowsNotAvailableWhileTheLookupUsesTheBoard) {
    source = ScriptedManagementSource();
    // "System Product Name" is treated as a placeholder model, and the board's product P5K is used
    // in the lookup address instead.
    source.add("Win32_ComputerSystem", {{"Model", "System Product Name"}})
        .add("Win32_BaseBoard", {{"Product", "P5K"}});
    startToMainWindow();
    EXPECT_EQ(toolkit.caption("Form1", "Label22"), "Not Available");
    // The first address the WB browser control was sent to.
    const std::string address = toolkit.navigations("Form1", "WB").at(0);
    EXPECT_NE(address.find("&mdlname=P5K&"), std::string::npos) << address;
    toolkit.click("Form1", "clipboardCmd");
    EXPECT_NE(toolkit.clipboardTexts.at(0).find("System Model: Not Available\r\n"),
              std::string::npos);
}

TEST_F(QuarvelTest, NoModulesLeaveTheListsEmpty) {
    source = ScriptedManagementSource();
    // With MemoryDevices 2 and no modules, the slot label reads 2 with 0 filled.
    source.add("Win32_PhysicalMemoryArray", {{"MaxCapacity", 2097152}, {"MemoryDevices", 2}});
    startToMainWindow();
    for (const char* list : {"slotsLst", "memoryLst", "speedLst"}) {
        EXPECT_TRUE(toolkit.rows("Form1", list).empty()) << list;
    }
    EXPECT_EQ(toolkit.caption("Form1", "Label37"), "2  (Currently Memory in 0 Slots)");
}

}  // namespace
}  // namespace quarvel::testing
