// Reads a top-level window as its user sees it: waits until the program showing it takes input (its
// thread answers a harmless message; a click sent before could be lost), then writes the texts of
// the window's static controls and read-only edit controls (the main window's values) to standard
// output as UTF-8, one a line, in the windows' order. Exit status 2 when no such
// window is shown, 3 when its program does not answer within ten seconds.
// Usage: read_window CLASS TITLE   (the class of a message box is "#32770")
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/win32/utf.h"
#include "tests/app/win32/control_text.h"

namespace {

// Controls without a text (an icon, a picture, an empty value) are left out.
BOOL CALLBACK addText(HWND control, LPARAM texts) {
    wchar_t className[16] = {};
    GetClassNameW(control, className, 16);
    const bool shown = lstrcmpiW(className, L"Static") == 0 ||
                       (lstrcmpiW(className, L"Edit") == 0 &&
                        (GetWindowLongW(control, GWL_STYLE) & ES_READONLY) != 0);
    if (!shown) return TRUE;
    const std::wstring text = controlText(control);
    if (!text.empty()) *reinterpret_cast<std::wstring*>(texts) += text + L"\n";
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) return 1;
    HWND window = FindWindowW(argv[1], argv[2]);
    if (window == nullptr) return 2;
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer)) return 3;
    std::wstring texts;
    EnumChildWindows(window, addText, reinterpret_cast<LPARAM>(&texts));
    const std::string utf8 = quarvel::win32::toUtf8(texts);
    _setmode(_fileno(stdout), _O_BINARY);
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    return 0;
}
