/*
 * Builds the main window's controls as data: nine frames first, then a caption label and a value
 * label for each of kValueRows, then the module headings and lists, the chat controls, the copy
 * command and the browser. Frames come before anything they hold, as placeControls requires. That
 * same order is the order in which controls take the keyboard focus.
 */
#include "forms/form1_layout.h"

#include <vector>

#include "forms/program.h"

namespace quarvel {
namespace {

constexpr Font kBold{.bold = true};
constexpr int kRowHeight = 255;
constexpr int kCaptionLeft = 240;
constexpr int kCaptionWidth = 1275;
constexpr int kValueLeft = 1560;

// Rows are 360 twips apart, starting 240 below the frame's top: row 1 is at 240, row 3 at 960 and
// row 5 at 1680.
constexpr int rowTop(int row) {
    return 240 + (row - 1) * 360;
}

// Every frame gets a bold caption. Only Frame1 has no container, and it holds the other eight
// frames.
ControlLayout frame(std::string_view name, std::string_view container, Bounds bounds,
                    std::string_view caption) {
    return {.name = name,
            .kind = ControlKind::Frame,
            .container = container,
            .bounds = bounds,
            .caption = caption,
            .font = kBold};
}

std::vector<ControlLayout> controls() {
    // Frame1 is as wide as the client area (11775) and starts 120 twips above it, so its bottom at
    // -120 + 10695 = 10575 lies inside the 10590 client height.
    std::vector<ControlLayout> c{
        frame("Frame1", "", {0, -120, 11775, 10695}, ""),
        frame("Frame2", "Frame1", {120, 120, 6015, 2055}, "System"),
        frame("Frame3", "Frame1", {120, 2160, 6015, 1695}, "Processor"),
        frame("Frame4", "Frame1", {6240, 120, 5415, 975}, "Motherboard"),
        frame("Frame5", "Frame1", {6240, 1080, 5415, 975}, "Bios"),
        frame("Frame6", "Frame1", {6240, 2160, 5415, 1695}, "Memory"),
        frame("Frame7", "Frame1", {120, 3840, 7335, 2175}, "Installed Memory Details"),
        frame("Frame8", "Frame1", {7560, 3840, 4095, 2175}, ""),
        frame("Frame9", "Frame1", {120, 6000, 11535, 4575}, "Compatible Memory Upgrade"),
    };
    // Each row pushes its caption label and then its value label, so every value label directly
    // follows the label that names it. Both labels share row.frame as holder and have the same
    // top.
    for (const ValueRow& row : kValueRows) {
        c.push_back({.name = row.captionLabel,
                     .container = row.frame,
                     .bounds = {kCaptionLeft, rowTop(row.row), kCaptionWidth, kRowHeight},
                     .caption = row.caption,
                     .font = kBold});
        // Value labels start at 1560, 45 twips right of the caption's end (240 + 1275 = 1515).
        // Their widths come from kValueRows.
        c.push_back({.name = row.valueLabel,
                     .container = row.frame,
                     .bounds = {kValueLeft, rowTop(row.row), row.valueWidth, kRowHeight},
                     .colour = TextColour::Blue,
                     .labelledBy = row.captionLabel,
                     .tabStop = true});
    }
    // kind defaults to Label, so entries without one are labels. Command1 is hidden, so takesFocus
    // skips it.
    const ControlLayout modules[] = {
        {.name = "Label18",
         .container = "Frame7",
         .bounds = {1800, 240, 1335, kRowHeight},
         .caption = "Slots",
         .font = kBold},
        {.name = "Label19",
         .container = "Frame7",
         .bounds = {4200, 240, 1335, kRowHeight},
         .caption = "Memory Size",
         .font = kBold},
        {.name = "Label20",
         .container = "Frame7",
         .bounds = {5640, 240, 1455, kRowHeight},
         .caption = "Memory Speed",
         .font = kBold},
        {.name = "slotsLst",
         .kind = ControlKind::ListBox,
         .container = "Frame7",
         .bounds = {120, 480, 3855, 1620},
         .labelledBy = "Label18"},
        {.name = "memoryLst",
         .kind = ControlKind::ListBox,
         .container = "Frame7",
         .bounds = {3960, 480, 1575, 1620},
         .labelledBy = "Label19"},
        {.name = "speedLst",
         .kind = ControlKind::ListBox,
         .container = "Frame7",
         .bounds = {5520, 480, 1575, 1620},
         .labelledBy = "Label20"},
        {.name = "Image1",
         .kind = ControlKind::Image,
         .container = "Frame8",
         .bounds = {1200, 360, 2280, 1020},
         .pointer = MousePointer::PointingHand,
         .picture = "banner",
         .accessibleName = "Need Help? Chat Online",
         .link = true},
        {.name = "Label39",
         .container = "Frame8",
         .bounds = {120, 1440, 3855, 375},
         .caption = "Click Here to Chat with Our Customer Representative",
         .colour = TextColour::Blue,
         .pointer = MousePointer::PointingHand,
         .tabStop = true,
         .link = true},
        {.name = "clipboardCmd",
         .kind = ControlKind::CommandButton,
         .container = "Frame8",
         .bounds = {960, 1680, 2415, 375},
         .caption = "Copy System Info To Clipboard"},
        {.name = "Command1",
         .kind = ControlKind::CommandButton,
         .container = "Frame8",
         .bounds = {120, 1680, 735, 375},
         .caption = "Command1",
         .visible = false},
        {.name = "WB",
         .kind = ControlKind::WebBrowser,
         .container = "Frame9",
         .bounds = {0, 240, 11535, 4335},
         .labelledBy = "Frame9"},
    };
    // Appended after the value rows; their holders Frame7 to Frame9 are already in the vector.
    c.insert(c.end(), std::begin(modules), std::end(modules));
    return c;
}

}  // namespace

const WindowLayout& form1Layout() {
    // Static, so kLayout's span refers to storage that lives for the whole run. It is built once,
    // on the first call.
    static const std::vector<ControlLayout> kControls = controls();
    static const WindowLayout kLayout{
        .name = "Form1",
        .caption = kApplicationTitle,
        .border = Border::FixedSingle,
        .minimizeButton = true,
        .left = 1845,
        .top = 330,
        .clientWidth = 11775,
        .clientHeight = 10590,
        .controls = kControls,
    };
    return kLayout;
}

}  // namespace quarvel
