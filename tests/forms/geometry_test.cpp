#include "forms/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "forms/dialog_layout.h"
#include "forms/form1_layout.h"
#include "forms/frm_splash_layout.h"
#include "inventory/failure.h"

namespace quarvel {

void PrintTo(const Bounds& b, std::ostream* out) {
    *out << "{" << b.left << ", " << b.top << ", " << b.width << ", " << b.height << "}";
}

namespace {

TEST(TwipsToPixels, FifteenTwipsAreAPixelAtNinetySixDotsPerInch) {
    EXPECT_EQ(twipsToPixels(15, 96), 1);
    EXPECT_EQ(twipsToPixels(11775, 96), 785);
    EXPECT_EQ(twipsToPixels(10590, 96), 706);
    EXPECT_EQ(twipsToPixels(-120, 96), -8);
}

TEST(TwipsToPixels, FollowsTheScreensResolutionAndRoundsHalvesAwayFromZero) {
    EXPECT_EQ(twipsToPixels(1440, 144), 144);
    EXPECT_EQ(twipsToPixels(2280, 120), 190);
    EXPECT_EQ(twipsToPixels(1335, 144), 134);  // 133.5
    EXPECT_EQ(twipsToPixels(-15, 144), -2);    // -1.5
    EXPECT_EQ(twipsToPixels(7, 96), 0);        // 0.47
    EXPECT_EQ(twipsToPixels(8, 96), 1);        // 0.53
}

TEST(TwipsToPixels, ControlsThatTouchInTwipsTouchOnScreen) {
    // At 120 dots per inch neither 1575 nor 3960 twips is a whole number of pixels.
    Bounds memory = twipsToPixels(Bounds{3960, 480, 1575, 1620}, 120);
    Bounds speed = twipsToPixels(Bounds{5535, 480, 1575, 1620}, 120);
    EXPECT_EQ(memory.left + memory.width, speed.left);
}

// The rectangle in the window as a toolkit that nests controls in their frames finds it: the
// control's place in its holder, plus its holder's place in its own holder, up to the window.
Bounds nestedInWindow(const WindowLayout& layout, const std::vector<ControlPlace>& places,
                      std::size_t index) {
    Bounds b = places[index].inHolder;
    for (std::string_view holder = layout.controls[index].container; !holder.empty();) {
        for (std::size_t i = 0; i < index; ++i) {
            if (layout.controls[i].name != holder) continue;
            b.left += places[i].inHolder.left;
            b.top += places[i].inHolder.top;
            holder = layout.controls[i].container;
            index = i;
            break;
        }
    }
    return b;
}

// The rectangle worked out afresh: the control's twips summed up its chain of frames, then each
// edge scaled and rounded.
Bounds expectedInWindow(const WindowLayout& layout, std::size_t index, int dotsPerInch) {
    Bounds twips = layout.controls[index].bounds;
    for (std::string_view holder = layout.controls[index].container; !holder.empty();) {
        for (const ControlLayout& c : layout.controls) {
            if (c.name != holder) continue;
            twips.left += c.bounds.left;
            twips.top += c.bounds.top;
            holder = c.container;
            break;
        }
    }
    auto edge = [&](int t) { return static_cast<int>(std::lround(t * dotsPerInch / 1440.0)); };
    return {edge(twips.left), edge(twips.top), edge(twips.left + twips.width) - edge(twips.left),
            edge(twips.top + twips.height) - edge(twips.top)};
}

struct WindowAtDpi {
    const WindowLayout& (*layout)();
    int dotsPerInch;
};

void PrintTo(const WindowAtDpi& w, std::ostream* out) {
    *out << w.layout().name << " at " << w.dotsPerInch << " dots per inch";
}

class EveryControl : public ::testing::TestWithParam<WindowAtDpi> {};

// The Win32 toolkit places each control in the window's client area (inWindow); the Qt toolkit
// nests it in its frame (inHolder). Either way every control lands on the same pixels.
TEST_P(EveryControl, LandsOnTheSameRectangleNestedOrNot) {
    const WindowLayout& layout = GetParam().layout();
    const int dpi = GetParam().dotsPerInch;
    const std::vector<ControlPlace> places = placeControls(layout, dpi);
    ASSERT_EQ(places.size(), layout.controls.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        SCOPED_TRACE(std::string(layout.controls[i].name));
        EXPECT_EQ(places[i].inWindow, expectedInWindow(layout, i, dpi));
        EXPECT_EQ(nestedInWindow(layout, places, i), places[i].inWindow);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ThreeWindowsAtTwoResolutions, EveryControl,
    ::testing::Values(WindowAtDpi{form1Layout, 96}, WindowAtDpi{form1Layout, 144},
                      WindowAtDpi{dialogLayout, 96}, WindowAtDpi{dialogLayout, 144},
                      WindowAtDpi{frmSplashLayout, 96}, WindowAtDpi{frmSplashLayout, 144}),
    [](const auto& window) {
        return std::string(window.param.layout().name) + "At" +
               std::to_string(window.param.dotsPerInch);
    });

TEST(PlaceControls, FollowsTheChainOfFrames) {
    // Frame1 at 0,-120 holds Frame8 at 7560,3840, which holds the button at 960,1680.
    const WindowLayout& form1 = form1Layout();
    std::size_t button = 0;
    while (form1.controls[button].name != "clipboardCmd") ++button;
    const ControlPlace at96 = placeControls(form1, 96)[button];
    EXPECT_EQ(at96.inWindow, (Bounds{568, 360, 161, 25}));
    EXPECT_EQ(at96.inHolder, (Bounds{64, 112, 161, 25}));
    const ControlPlace at144 = placeControls(form1, 144)[button];
    EXPECT_EQ(at144.inWindow, (Bounds{852, 540, 242, 38}));  // 1093.5 and 577.5 round up
    EXPECT_EQ(at144.inHolder, (Bounds{96, 168, 242, 38}));
}

TEST(PlaceControls, AHolderDeclaredAfterItsControlIsAFailure) {
    const ControlLayout controls[] = {
        {.name = "Label1", .container = "Frame1", .bounds = {0, 0, 15, 15}},
        {.name = "Frame1", .kind = ControlKind::Frame, .bounds = {0, 0, 150, 150}},
    };
    const WindowLayout layout{.name = "Test", .controls = controls};
    EXPECT_THROW(placeControls(layout, 96), Failure);
}

}  // namespace
}  // namespace quarvel
