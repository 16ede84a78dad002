// The floor of the Quarvel.exe benchmark: the least a Win32 program does to show what Quarvel.exe
// shows. A window of the notice's client size with an OK button where the notice has its; OK
// replaces it with a window of the main window's client size, whose close box ends the program.
// Pixels at 96 dots per inch (the notice's twips divided by 15).
#include <windows.h>

namespace {

constexpr wchar_t kClass[] = L"BareWindow";
constexpr SIZE kNoticeClient{410, 322};
constexpr SIZE kMainClient{785, 706};
constexpr RECT kOkButton{128, 288, 128 + 81, 288 + 25};
constexpr int kOk = 1;

HWND createWindow(const wchar_t* title, SIZE client) {
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    RECT frame{0, 0, client.cx, client.cy};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    return CreateWindowExW(0, kClass, title, style, 100, 100, frame.right - frame.left,
                           frame.bottom - frame.top, nullptr, nullptr, GetModuleHandleW(nullptr),
                           nullptr);
}

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            if (LOWORD(wParam) == kOk) {
                ShowWindow(createWindow(L"Floor", kMainClient), SW_SHOWNORMAL);
                SetWindowLongPtrW(window, GWLP_USERDATA, 1);  // not the last window
                DestroyWindow(window);
            }
            return 0;
        case WM_DESTROY:
            if (GetWindowLongPtrW(window, GWLP_USERDATA) == 0) PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = kClass;
    RegisterClassW(&windowClass);
    HWND notice = createWindow(L"Floor", kNoticeClient);
    CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, kOkButton.left,
                    kOkButton.top, kOkButton.right - kOkButton.left,
                    kOkButton.bottom - kOkButton.top, notice,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kOk)), instance, nullptr);
    ShowWindow(notice, SW_SHOWNORMAL);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
