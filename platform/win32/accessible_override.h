#pragma once

#include <windows.h>

#include <string>

namespace quarvel::win32 {

// What a screen reader finds of a control where oleacc's own object of it would say a thing twice
// or say nothing: the control's object answers as oleacc's does, but for these.
struct AccessibleOverride {
    std::wstring name;            // the control's name, when not empty
    bool hidden = false;          // invisible: a caption whose words another control's name holds
    bool blankSaysEmpty = false;  // a value of no text, or of spaces only, reads "empty"
};

// Answers the screen reader's requests for the control's object (WM_GETOBJECT) with the override.
void overrideAccessible(HWND control, AccessibleOverride override);

}  // namespace quarvel::win32
