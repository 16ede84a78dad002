#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "forms/dialog_layout.h"
#include "forms/form1_layout.h"
#include "forms/frm_splash_layout.h"

namespace quarvel {
namespace {

const WindowLayout* const kLayouts[] = {&form1Layout(), &dialogLayout(), &frmSplashLayout()};

// Backends build controls in table order inside their frames, so every holder must be a frame
// that comes earlier, and names must be unique within their window.
TEST(Layouts, ContainersAreEarlierFramesAndNamesAreUnique) {
    for (const WindowLayout* layout : kLayouts) {
        std::set<std::string_view> frames;
        std::set<std::string_view> names;
        for (const ControlLayout& control : layout->controls) {
            EXPECT_TRUE(control.container.empty() || frames.contains(control.container))
                << layout->name << "." << control.name;
            EXPECT_TRUE(names.insert(control.name).second) << layout->name << "." << control.name;
            if (control.kind == ControlKind::Frame) frames.insert(control.name);
        }
    }
}

// What the keyboard and a screen reader meet: every stop and every link has a name, from its own
// caption, from the label or heading it is labelled by, or given outright; links are labels or
// images.
TEST(Layouts, EveryStopAndLinkHasANameAndLinksAreLabelsOrImages) {
    for (const WindowLayout* layout : kLayouts) {
        std::map<std::string_view, const ControlLayout*> named;
        for (const ControlLayout& control : layout->controls) {
            const std::string label = std::string(layout->name) + "." + std::string(control.name);
            if (!control.labelledBy.empty()) {
                auto by = named.find(control.labelledBy);
                ASSERT_NE(by, named.end()) << label << " is labelled by a control declared later";
                EXPECT_FALSE(by->second->caption.empty()) << label;
            }
            if (control.link) {
                EXPECT_TRUE(control.kind == ControlKind::Label ||
                            control.kind == ControlKind::Image)
                    << label;
            }
            if (control.tabStop) {
                EXPECT_EQ(control.kind, ControlKind::Label) << label;
            }
            if (takesFocus(control) || control.link) {
                EXPECT_TRUE(!control.caption.empty() || !control.labelledBy.empty() ||
                            !control.accessibleName.empty())
                    << label << " has no name";
            }
            named[control.name] = &control;
        }
    }
}

// Tab walks the main window in its reading order: the facts of the left column, then of the right,
// the module lists, the chat link, the copy button and the page; the hidden Command1 is no stop.
TEST(Layouts, TheMainWindowsTabStopsFollowItsReadingOrder) {
    std::vector<std::string_view> stops;
    for (const ControlLayout& control : form1Layout().controls) {
        if (takesFocus(control)) stops.push_back(control.name);
    }
    const std::vector<std::string_view> expected{
        "Label21",   "Label22",  "Label24", "Label25",      "Label26", "Label27",
        "Label28",   "Label41",  "Label29", "Label30",      "Label31", "Label32",
        "Label33",   "Label34",  "Label35", "Label36",      "Label37", "slotsLst",
        "memoryLst", "speedLst", "Label39", "clipboardCmd", "WB"};
    EXPECT_EQ(stops, expected);
}

}  // namespace
}  // namespace quarvel
