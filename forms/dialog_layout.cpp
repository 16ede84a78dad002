/*
 * Describes the notice window as data: a frame that fills the client area holds the read-only
 * notice text and the OK and Cancel buttons, whose bounds are relative to that frame.
 */
#include "forms/dialog_layout.h"

#include "forms/program.h"

namespace quarvel {
namespace {

// Frame1 comes first because placeControls needs every holder declared before the controls inside
// it. The button roles make Enter press OK and Esc press Cancel.
constexpr ControlLayout kControls[] = {
    {.name = "Frame1", .kind = ControlKind::Frame, .bounds = {0, 0, 6135, 4815}},
    {.name = "Text1",
     .kind = ControlKind::TextBox,
     .container = "Frame1",
     .bounds = {120, 240, 5895, 3975},
     .accessibleName = "Notice"},
    {.name = "OKButton",
     .kind = ControlKind::CommandButton,
     .container = "Frame1",
     .bounds = {1920, 4320, 1215, 375},
     .caption = "OK",
     .role = ButtonRole::Default},
    {.name = "CancelButton",
     .kind = ControlKind::CommandButton,
     .container = "Frame1",
     .bounds = {3240, 4320, 1215, 375},
     .caption = "Cancel",
     .role = ButtonRole::Cancel},
};

}  // namespace

const WindowLayout& dialogLayout() {
    // Built once, on the first call. The controls span refers to the static array, so the returned
    // layout stays valid for the whole run.
    static const WindowLayout kLayout{
        .name = "Dialog",
        .caption = kApplicationTitle,
        .border = Border::FixedDialog,
        .inTaskBar = false,
        .left = 5025,
        .top = 2115,
        .clientWidth = 6150,
        .clientHeight = 4830,
        .controls = kControls,
    };
    return kLayout;
}

}  // namespace quarvel
