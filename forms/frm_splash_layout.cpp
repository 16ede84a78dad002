/*
 * Lays out the splash: a title label, a waiting message and a timer. None names a container, so
 * all three are held directly by the window.
 */
#include "forms/frm_splash_layout.h"

namespace quarvel {
namespace {

// The 10 ms interval makes the first tick come almost as soon as the splash is loaded, and that
// tick starts the scan.
constexpr ControlLayout kControls[] = {
    {.name = "Label1",
     .bounds = {960, 120, 1335, 495},
     .caption = "Quarvel",
     .font = {.face = "MS Sans Serif", .points = 18},
     .colour = TextColour::Blue},
    {.name = "Label2",
     .bounds = {240, 720, 3135, 375},
     .caption = "Scanning Please Wait......",
     .font = {.face = "Times New Roman", .points = 15.75}},
    {.name = "Timer1", .kind = ControlKind::Timer, .intervalMs = 10},
};

}  // namespace

const WindowLayout& frmSplashLayout() {
    // No caption is set and titleBar is false. keyPreview lets any key reach the splash's keyPress
    // before its controls.
    static const WindowLayout kLayout{
        .name = "frmSplash",
        .border = Border::FixedDialog,
        .titleBar = false,
        .inTaskBar = false,
        .centred = true,
        .clientWidth = 3630,
        .clientHeight = 1170,
        .keyPreview = true,
        .controls = kControls,
    };
    return kLayout;
}

}  // namespace quarvel
