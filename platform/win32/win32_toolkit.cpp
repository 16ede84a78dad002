/*
 * Win32Toolkit runs the Win32 side of the toolkit: it keeps one NativeWindow per WindowId, runs
 * the thread's message loop and forwards each call that names a window and control to that
 * window's native control. Keyboard messages are filtered in handleKeyboard before the usual
 * translate and dispatch, so that key previews, browser pages and button keys see them first. A
 * hidden popup window owns the windows kept out of the task bar and the clipboard. attach must be
 * called before createWindow, and windows are looked up again after any event is reported, because
 * the event may have destroyed them.
 */
#include "platform/win32/win32_toolkit.h"

#include <commctrl.h>

#include "inventory/failure.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/program_start.h"
#include "platform/win32/utf.h"

namespace quarvel::win32 {
namespace {

// Internet Explorer at its fixed place, quoted so that no C:\Program.exe can stand in for it.
constexpr std::string_view kBrowserProgram = R"("C:\Program Files\Internet Explorer\iexplore.exe")";

}  // namespace

Win32Toolkit::Win32Toolkit() {
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&classes);
    // A popup STATIC window that is never shown; it outlives every NativeWindow, which is why the
    // destructor clears windows_ first.
    hiddenOwner_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
    if (hiddenOwner_ == nullptr) throw Failure("The program's owner window could not be created");
}

Win32Toolkit::~Win32Toolkit() {
    // Each NativeWindow is destroyed while its owner still exists, since destroying an owner also
    // destroys the windows it owns.
    windows_.clear();
    DestroyWindow(hiddenOwner_);
}

void Win32Toolkit::attach(ToolkitEvents& events) {
    events_ = &events;
}

int Win32Toolkit::run() {
    MSG message{};
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        // GetMessageW returns 0 only for WM_QUIT, whose wParam carries the status given to quit.
        if (got == 0) return static_cast<int>(message.wParam);
        // The return type is BOOL but it can be -1, so it is compared with -1 and not tested for
        // truth.
        if (got == -1) throw Failure("The message loop failed");
        // A handled key skips TranslateMessage, so a consumed WM_KEYDOWN produces no WM_CHAR as
        // well.
        if (handleKeyboard(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void Win32Toolkit::quit(int status) {
    PostQuitMessage(status);
}

// Keys for one of our windows: first to a window that previews them; then keys for the page in a
// browser to the page, and nowhere else (Enter, Esc and the arrows are the page's there); then
// the keys that press a control (see NativeWindow::press; a key held down presses once), and Tab
// and the arrows between the window's controls.
bool Win32Toolkit::handleKeyboard(MSG& message) {
    if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST) return false;
    // The message is usually addressed to a child control, while windows_ holds only the top-level
    // handles, so both are compared at the root.
    HWND root = GetAncestor(message.hwnd, GA_ROOT);
    NativeWindow* target = windowOf(root);
    // Keys for other windows, such as a message box, go through the normal dispatch.
    if (target == nullptr) return false;
    if (message.message == WM_CHAR && target->layout().keyPreview) {
        events_->keyPressed(target->id(), static_cast<char32_t>(message.wParam));
        // keyPressed can reach destroyWindow, so the window is looked up again instead of using
        // the old pointer.
        target = windowOf(root);
        if (target == nullptr) return true;  // the key unloaded the window
    }
    if (EmbeddedBrowser* browser = target->browserHolding(message.hwnd)) {
        return browser->handleKey(message);
    }
    // Bit 30 of lParam is the previous key state: with auto-repeat, only the first WM_KEYDOWN has
    // it clear.
    constexpr LPARAM kRepeated = LPARAM{1} << 30;  // the key was down before this message
    if (message.message == WM_KEYDOWN && (message.lParam & kRepeated) == 0 &&
        target->press(message.wParam, GetFocus())) {
        return true;
    }
    // This moves the focus between controls on Tab and the arrows, using WS_TABSTOP and the
    // window's WS_EX_CONTROLPARENT; a message it processes must not be dispatched again.
    return IsDialogMessageW(root, &message) != FALSE;
}

NativeWindow& Win32Toolkit::window(WindowId id) const {
    auto found = windows_.find(id);
    if (found == windows_.end()) throw Failure("No window " + std::to_string(id) + " is loaded");
    return *found->second;
}

// A linear scan over the loaded windows.
NativeWindow* Win32Toolkit::windowOf(HWND handle) const {
    for (const auto& [id, window] : windows_) {
        if (window->handle() == handle) return window.get();
    }
    return nullptr;
}

void Win32Toolkit::createWindow(WindowId window, const WindowLayout& layout) {
    if (events_ == nullptr) throw Failure("The toolkit has no program to report to");
    // If a window with the same id is already loaded, it is replaced, and the earlier one is
    // destroyed once the new one is built.
    windows_[window] = std::make_unique<NativeWindow>(window, layout, *events_, hiddenOwner_);
}

void Win32Toolkit::showWindow(WindowId id) {
    window(id).show();
}

void Win32Toolkit::destroyWindow(WindowId id) {
    auto found = windows_.find(id);
    if (found == windows_.end()) return;
    // Out of the map first: destroying the native window can send messages that look it up.
    std::unique_ptr<NativeWindow> closing = std::move(found->second);
    windows_.erase(found);
}

void Win32Toolkit::setCaption(WindowId id, std::string_view control, std::string_view text) {
    SetWindowTextW(window(id).control(control), toUtf16(text).c_str());
}

std::string Win32Toolkit::caption(WindowId id, std::string_view control) const {
    HWND handle = window(id).control(control);
    // The length excludes the terminator, so one is added; for "OK" the buffer holds 3 characters,
    // GetWindowTextW copies 2, and the resize keeps those 2.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(handle)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(handle, text.data(), static_cast<int>(text.size()))));
    return toUtf8(text);
}

void Win32Toolkit::setText(WindowId id, std::string_view control, std::string_view text) {
    SetWindowTextW(window(id).control(control), toUtf16(text).c_str());
}

void Win32Toolkit::clearList(WindowId id, std::string_view control) {
    SendMessageW(window(id).control(control), LB_RESETCONTENT, 0, 0);
}

void Win32Toolkit::addListRow(WindowId id, std::string_view control, std::string_view row) {
    const std::wstring text = toUtf16(row);
    const LRESULT added = SendMessageW(window(id).control(control), LB_ADDSTRING, 0,
                                       reinterpret_cast<LPARAM>(text.c_str()));
    // On success LB_ADDSTRING returns the row's index; only these two codes mean failure.
    if (added == LB_ERR || added == LB_ERRSPACE) {
        throw Failure("A row could not be added to the list " + std::string(control));
    }
}

int Win32Toolkit::listIndex(WindowId id, std::string_view control) const {
    const LRESULT row = SendMessageW(window(id).control(control), LB_GETCURSEL, 0, 0);
    // LB_GETCURSEL gives LB_ERR when no row is selected, which is reported as -1.
    return row == LB_ERR ? -1 : static_cast<int>(row);
}

void Win32Toolkit::setListIndex(WindowId id, std::string_view control, int row) {
    // A row of -1 becomes all ones as a WPARAM, and the list box treats that as clearing the
    // selection.
    SendMessageW(window(id).control(control), LB_SETCURSEL, static_cast<WPARAM>(row), 0);
}

void Win32Toolkit::navigate(WindowId id, std::string_view control, std::string_view address) {
    browser(id, control).navigate(std::string(address));
}

EmbeddedBrowser& Win32Toolkit::browser(WindowId id, std::string_view control) const {
    return window(id).browser(control);
}

void Win32Toolkit::messageBox(std::string_view title, std::string_view text) {
    // With no owner, MB_TASKMODAL disables this thread's top-level windows until the box is
    // closed.
    MessageBoxW(nullptr, toUtf16(text).c_str(), toUtf16(title).c_str(), MB_OK | MB_TASKMODAL);
}

void Win32Toolkit::putClipboardText(std::string_view text) {
    win32::putClipboardText(hiddenOwner_, text);
}

void Win32Toolkit::startBrowser(WindowId /*window*/, std::string_view address) {
    // The address follows the quoted program path as a single command-line string.
    startProgram(std::string(kBrowserProgram) + " " + std::string(address));
}

}  // namespace quarvel::win32
