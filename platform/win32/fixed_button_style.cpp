/*
 * Swallows every BM_SETSTYLE sent to a subclassed button, so its style stays as created; all other
 * messages go on to the default handling, and the subclass removes itself on WM_NCDESTROY.
 */
#include "platform/win32/fixed_button_style.h"

#include <commctrl.h>

namespace quarvel::win32 {
namespace {

constexpr UINT_PTR kSubclass = 2;

LRESULT CALLBACK procedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR) {
    if (message == BM_SETSTYLE) return 0;
    // Removed on the button's last message, which still falls through to DefSubclassProc.
    if (message == WM_NCDESTROY) RemoveWindowSubclass(button, procedure, kSubclass);
    return DefSubclassProc(button, message, wParam, lParam);
}

}  // namespace

void keepButtonStyle(HWND button) {
    SetWindowSubclass(button, procedure, kSubclass, 0);
}

}  // namespace quarvel::win32
