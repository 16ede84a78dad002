/*
 * Runs the program from its start through the notice, the splash and the main window on the
 * recording toolkit, using a scripted machine. Each test delivers clicks, ticks, keys or close
 * boxes, then checks the order of entries in the toolkit's log, which management queries ran, the
 * message boxes shown and the exit status. The last test wraps the machine in a source that
 * delivers splash ticks from inside its own calls, to check that such re-entry does not start a
 * second scan.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/forms/quarvel_fixture.h"

namespace quarvel::testing {
namespace {

using ::testing::ElementsAre;
using MessageBox = RecordingToolkit::MessageBox;

// Gives the index of the first matching log entry. When the entry is missing, the test is already
// failed and log.size() comes back, so the comparison that follows still runs.
std::ptrdiff_t position(const std::vector<std::string>& log, const std::string& entry) {
    auto found = std::find(log.begin(), log.end(), entry);
    EXPECT_NE(found, log.end()) << entry;
    return found - log.begin();
}

TEST_F(QuarvelTest, StartsWithTheNoticeAndReadsNothingBeforeOk) {
    start();
    EXPECT_TRUE(toolkit.shown("Dialog"));
    EXPECT_EQ(toolkit.text("Dialog", "Text1"),
              "Please read the following carefully before using the scan tool.\r\n"
              "\r\n"
              "Using the scanner DO NOT collect any personal data stored on the computer, only "
              "the system information is captured and is for one time scan use only, NO personal "
              "data is transmitted. To run the scanner just click the OK button. This scanner "
              "results are for helping you find the memory type only and we do not offer a "
              "guaranteed compatibility results.\r\n"
              "\r\n"
              "Please verify with your computer's manual to confirm that the memory you buy is "
              "the correct memory for your system. You can make use of the many tools found on "
              "the site, these tools are meant to guide you to find the memory type for you, we "
              "have the Ferrowick tool, the Plinthmere help tool, and Corvantis.\r\n"
              "\r\n"
              "If you need any help before buying memory, you can use our live customer support "
              "chat to talk to one of our representative and we will be glad to help you find "
              "the compatible memory.");
    // Before OK, no connection has been made and no query has run.
    EXPECT_TRUE(source.moniker().empty());
    EXPECT_TRUE(source.queries().empty());
    EXPECT_FALSE(toolkit.ended());
}

TEST_F(QuarvelTest, TheWholeRoadToTheMainWindow) {
    start();
    toolkit.click("Dialog", "OKButton");
    // The splash is shown before the notice is destroyed, so one window is always on screen.
    EXPECT_LT(position(toolkit.log, "show frmSplash"), position(toolkit.log, "destroy Dialog"));
    EXPECT_TRUE(toolkit.shown("frmSplash"));
    EXPECT_FALSE(toolkit.loaded("Form1"));

    toolkit.tick("frmSplash", "Timer1");
    EXPECT_FALSE(toolkit.loaded("frmSplash"));
    EXPECT_TRUE(toolkit.shown("Form1"));
    EXPECT_LT(position(toolkit.log, "destroy frmSplash"), position(toolkit.log, "show Form1"));
    // Seven is the number of queries a full scan of the typical machine makes.
    EXPECT_EQ(source.queries().size(), 7u);

    // The address must equal the one summarizeInventory gives for the same machine without any
    // window.
    EXPECT_THAT(toolkit.navigations("Form1", "WB"), ElementsAre(expected().lookupUrl));
    EXPECT_THAT(toolkit.rows("Form1", "slotsLst"), ElementsAre("DIMM0", "DIMM2"));
    EXPECT_THAT(toolkit.rows("Form1", "memoryLst"), ElementsAre("512 MB", "512 MB"));
    EXPECT_THAT(toolkit.rows("Form1", "speedLst"), ElementsAre("667 MHz", "667 MHz"));
    EXPECT_TRUE(toolkit.messageBoxes.empty());

    toolkit.closeBox("Form1");
    EXPECT_TRUE(toolkit.ended());
    EXPECT_EQ(toolkit.status(), 0);
}

TEST_F(QuarvelTest, TheMainWindowLoadsWithEmptyValueLabelsAndFillsThemInOrder) {
    startToMainWindow();
    std::vector<std::string> captions;  // "Label21=Acme"
    for (const std::string& entry : toolkit.log) {
        // Drops the 14 characters of "caption Form1.", which leaves for example "Label21=Acme".
        if (entry.starts_with("caption Form1.")) captions.push_back(entry.substr(14));
    }
    const std::vector<std::string> emptied{
        "Label21=", "Label22=", "Label24=", "Label25=", "Label26=", "Label27=",
        "Label28=", "Label29=", "Label30=", "Label31=", "Label32=", "Label33=",
        "Label34=", "Label35=", "Label36=", "Label37=", "Label41="};
    const std::vector<std::string> filled{"Label35", "Label36", "Label21", "Label22", "Label24",
                                          "Label25", "Label26", "Label27", "Label28", "Label41",
                                          "Label29", "Label30", "Label31", "Label32", "Label33",
                                          "Label34", "Label37"};
    ASSERT_EQ(captions.size(), emptied.size() + filled.size());
    // The first 17 captions empty the value labels. They are sorted before the comparison because
    // their order is not checked.
    std::vector<std::string> first(captions.begin(), captions.begin() + 17);
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, emptied);
    std::vector<std::string> then;
    // Every name is 7 characters long, so substr(0, 7) keeps the name alone for checking the order
    // in which the labels are filled.
    for (auto c = captions.begin() + 17; c != captions.end(); ++c) then.push_back(c->substr(0, 7));
    EXPECT_EQ(then, filled);
    // The last value label is filled before the browser is sent to the lookup address.
    EXPECT_LT(position(toolkit.log, "caption Form1.Label37=4  (Currently Memory in 2 Slots)"),
              position(toolkit.log, "navigate Form1.WB=" + expected().lookupUrl));
}

TEST_F(QuarvelTest, CancelEndsTheProgramWithoutAScan) {
    start();
    toolkit.click("Dialog", "CancelButton");
    EXPECT_TRUE(toolkit.ended());
    EXPECT_EQ(toolkit.status(), 0);
    // Cancel ends the program with status 0 and no queries at all.
    EXPECT_TRUE(source.queries().empty());
}

TEST_F(QuarvelTest, ClosingTheNoticeEndsTheProgramWithoutAScan) {
    start();
    toolkit.closeBox("Dialog");
    EXPECT_FALSE(toolkit.loaded("Dialog"));
    EXPECT_TRUE(toolkit.ended());
    EXPECT_TRUE(source.queries().empty());
}

TEST_F(QuarvelTest, AKeyOnTheSplashBeforeTheFirstTickEndsTheProgramWithoutAScan) {
    start();
    toolkit.click("Dialog", "OKButton");
    // The key arrives before the splash's first tick, so the scan never starts and Form1 is never
    // created.
    toolkit.pressKey("frmSplash", U'x');
    EXPECT_TRUE(toolkit.ended());
    EXPECT_EQ(toolkit.status(), 0);
    EXPECT_TRUE(source.queries().empty());
    EXPECT_EQ(std::count(toolkit.log.begin(), toolkit.log.end(), "create Form1"), 0);
}

TEST_F(QuarvelTest, AFailingScanIsReportedOnceAndEndsTheProgramWithoutTheMainWindow) {
    // Makes the processor query fail with this text, which must then appear unchanged as the
    // message box's text.
    source.failQuery("Win32_Processor", "Query failed: Select * from Win32_Processor");
    startToMainWindow();
    EXPECT_THAT(toolkit.messageBoxes,
                ElementsAre(MessageBox{"Quarvel - System Memory Information",
                                       "Query failed: Select * from Win32_Processor"}));
    EXPECT_TRUE(toolkit.ended());
    // A failed scan ends the program with status 1, against 0 for the normal endings.
    EXPECT_EQ(toolkit.status(), 1);
    EXPECT_EQ(std::count(toolkit.log.begin(), toolkit.log.end(), "show Form1"), 0);
}

TEST_F(QuarvelTest, ANumberThatIsNotANumberIsReportedByName) {
    // A fresh source answers only this one class, with a memory total that cannot be parsed.
    source = ScriptedManagementSource();
    source.add("Win32_ComputerSystem", {{"TotalPhysicalMemory", "12x"}});
    startToMainWindow();
    ASSERT_EQ(toolkit.messageBoxes.size(), 1u);
    // The message must name the bad value itself.
    EXPECT_NE(toolkit.messageBoxes[0].text.find("12x"), std::string::npos);
    EXPECT_EQ(std::count(toolkit.log.begin(), toolkit.log.end(), "show Form1"), 0);
}

// A management service that, like a COM call waiting for its answer, lets the toolkit deliver
// further ticks while a query runs.
class PumpingSource : public ManagementSource {
public:
    PumpingSource(ManagementSource& inner, RecordingToolkit& toolkit)
        : inner_(inner), toolkit_(toolkit) {}
    void connect(const std::string& moniker) override {
        // Delivers a tick before forwarding, the way a toolkit can deliver ticks while a call
        // waits for its answer.
        toolkit_.tick("frmSplash", "Timer1");
        inner_.connect(moniker);
    }
    void query(const std::string& wql, const ObjectVisitor& visit) override {
        // Each query re-enters the toolkit in the same way, so the splash's timer fires in the
        // middle of the scan.
        toolkit_.tick("frmSplash", "Timer1");
        inner_.query(wql, visit);
    }

private:
    ManagementSource& inner_;
    RecordingToolkit& toolkit_;
};

TEST(OneScan, TicksDuringTheScanStartNoSecondScan) {
    ScriptedManagementSource machine = typicalMachine();
    RecordingToolkit toolkit;
    PumpingSource source(machine, toolkit);
    Program program(toolkit);
    program.run([&] { startQuarvel(program, {source, kTestHost}); });
    toolkit.click("Dialog", "OKButton");
    toolkit.tick("frmSplash", "Timer1");
    // The inner machine counts seven queries, the same as a single scan, so none of the re-entrant
    // ticks started another one.
    EXPECT_EQ(machine.queries().size(), 7u);
    EXPECT_EQ(std::count(toolkit.log.begin(), toolkit.log.end(), "create Form1"), 1);
    EXPECT_EQ(toolkit.navigations("Form1", "WB").size(), 1u);
    EXPECT_TRUE(toolkit.shown("Form1"));
    EXPECT_TRUE(toolkit.messageBoxes.empty());
}

}  // namespace
}  // namespace quarvel::testing
