#pragma once

#include <windows.h>

namespace quarvel::win32 {

// Makes a static control show that it has the keyboard: a dotted focus rectangle around its text
// while it has the focus and the window shows focus cues. Without the focus it draws as before.
void drawFocusCue(HWND label);

}  // namespace quarvel::win32
