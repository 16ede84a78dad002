#include "platform/win32/default_button_look.h"

#include <commctrl.h>

namespace quarvel::win32 {
namespace {

constexpr UINT_PTR kSubclass = 2;
// Set while the look is changed here: the style changes then pass.
thread_local bool changingLook = false;

bool isPushButton(HWND window) {
    return (SendMessageW(window, WM_GETDLGCODE, 0, 0) &
            (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// The look each of the window's push buttons takes while `pressed` is the one Enter presses, or
// none is and the window's default button is. The default button carries 1 in its user data.
void showDefault(HWND window, HWND pressed) {
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (!isPushButton(child)) continue;
        const bool isPressed =
            pressed != nullptr ? child == pressed : GetWindowLongPtrW(child, GWLP_USERDATA) != 0;
        changingLook = true;
        SendMessageW(child, BM_SETSTYLE, isPressed ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
        changingLook = false;
    }
}

LRESULT CALLBACK procedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR) {
    switch (message) {
        case BM_SETSTYLE:
            if (!changingLook) return 0;
            break;
        case WM_SETFOCUS:
            showDefault(GetParent(button), button);
            break;
        case WM_KILLFOCUS: {
            // To another push button of the window, that one's WM_SETFOCUS follows; to anything
            // else inside the window, the window's default button takes the look back; to another
            // window, the look stays for when the keyboard comes back.
            auto next = reinterpret_cast<HWND>(wParam);
            if (IsChild(GetParent(button), next) && !isPushButton(next)) {
                showDefault(GetParent(button), nullptr);
            }
            break;
        }
        case WM_NCDESTROY:
            RemoveWindowSubclass(button, procedure, kSubclass);
            break;
        default:
            break;
    }
    return DefSubclassProc(button, message, wParam, lParam);
}

}  // namespace

void followFocusWithDefaultLook(HWND button, bool windowDefault) {
    SetWindowLongPtrW(button, GWLP_USERDATA, windowDefault ? 1 : 0);
    SetWindowSubclass(button, procedure, kSubclass, 0);
}

}  // namespace quarvel::win32
