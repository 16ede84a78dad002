#pragma once

#include <windows.h>

namespace quarvel::win32 {

// Keeps a command button's style as it was created. The dialog manager gives the look of the
// default button to a push button that takes the focus, and may leave it there; but Enter presses
// the window's own default button wherever the focus is (see NativeWindow::press), so that look
// stays with that button, and an unfocused button looks as it always did.
void keepButtonStyle(HWND button);

}  // namespace quarvel::win32
