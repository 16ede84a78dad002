/*
 * Each case's text goes through a Window built on form1Layout, with a RecordingToolkit recording
 * what it is asked to show. The test checks that both the caption and the list row show control
 * characters as spaces and invisible characters as nothing.
 */
#include "forms/window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "forms/form1_layout.h"
#include "forms/program.h"
#include "tests/forms/recording_toolkit.h"

namespace quarvel::testing {
namespace {

// A window on the main window's layout that shows the texts a test gives it.
class ShowingWindow final : public Window {
public:
    ShowingWindow(Program& program, std::string text)
        : Window(program, form1Layout()), text_(text) {}
    // Setting both a caption and a list row checks both display paths with one text.
    void load() override {
        setCaption("Label21", text_);
        addListRow("slotsLst", text_);
    }

private:
    std::string text_;
};

TEST(Window, CaptionsAndListRowsShowControlsAsSpacesAndInvisiblesAsNothing) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"DIMM0\r\nSlots: DIMM0", "DIMM0  Slots: DIMM0"},
        {"\x1B[2J\t\x7F\xC2\x85", " [2J   "},
        {"Sys\xC2\xADtem\xE2\x80\x8B \xE2\x80\xAE"
         "A1",
         "System A1"},  // soft hyphen, ZWSP, RLO
        {"Caf\xC3\xA9 \xE2\x82\xAC", "Caf\xC3\xA9 \xE2\x82\xAC"},
    };
    for (const auto& [text, shown] : cases) {
        // A fresh toolkit and program for each case keep an earlier case's rows out of this one's
        // single-row list.
        RecordingToolkit toolkit;
        Program program(toolkit);
        program.run([&] { program.load(std::make_unique<ShowingWindow>(program, text)); });
        EXPECT_EQ(toolkit.caption("Form1", "Label21"), shown);
        EXPECT_EQ(toolkit.rows("Form1", "slotsLst"), std::vector<std::string>{shown});
    }
}

}  // namespace
}  // namespace quarvel::testing
