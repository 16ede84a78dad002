// Names the control that has the keyboard in a top-level window, as its user's keys find it: the
// class of the focus window and its text, tab-separated, as UTF-8 on one line, and for a control
// whose text can be selected (an edit control) a third field, the selected characters' first and
// end offsets as "FIRST-END"; "none" when the window's thread has no focus. The page of a browser
// control is any window of the browser's classes. Exit status 2 when no such window is shown.
// Usage: read_focus CLASS TITLE
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/win32/utf.h"
#include "tests/app/win32/control_text.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) return 1;
    HWND window = FindWindowW(argv[1], argv[2]);
    if (window == nullptr) return 2;
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    std::wstring line = L"none";
    if (GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread) &&
        thread.hwndFocus != nullptr) {
        wchar_t className[64] = {};
        GetClassNameW(thread.hwndFocus, className, 64);
        line = std::wstring(className) + L"\t" + controlText(thread.hwndFocus);
        if ((SendMessageW(thread.hwndFocus, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0) {
            const auto selection =
                static_cast<DWORD>(SendMessageW(thread.hwndFocus, EM_GETSEL, 0, 0));
            line += L"\t" + std::to_wstring(LOWORD(selection)) + L"-" +
                    std::to_wstring(HIWORD(selection));
        }
    }
    const std::string utf8 = quarvel::win32::toUtf8(line + L"\n");
    _setmode(_fileno(stdout), _O_BINARY);
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    return 0;
}
