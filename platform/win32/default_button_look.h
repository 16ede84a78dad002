#pragma once

#include <windows.h>

namespace quarvel::win32 {

// Gives the look of the default button (the heavier border) to the push button Enter presses, as
// Windows' own dialog boxes do: the push button that has the keyboard, or, while the keyboard is on
// anything else of the window, the window's own default button. The dialog manager's changes of a
// button's style are refused: Wine's takes the look from every button when the focus moves on to
// a text and gives it back to none.
void followFocusWithDefaultLook(HWND button, bool windowDefault);

}  // namespace quarvel::win32
