#pragma once

#include <windows.h>

namespace quarvel::win32 {

// A font's point size as the (negative) character height CreateFont takes, in pixels.
inline int pointsToFontHeight(double points, int dpi) {
    return -static_cast<int>(points * dpi / 72.0 + 0.5);
}

// The dots per inch of the monitor a window is on (Windows 10 and later), or of the screen.
int dpiOf(HWND window);

}  // namespace quarvel::win32
