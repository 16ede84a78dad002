#include "platform/win32/native_window.h"

#include <algorithm>
#include <cwctype>
#include <string_view>

#include "forms/geometry.h"
#include "inventory/failure.h"
#include "platform/win32/accessible_override.h"
#include "platform/win32/default_button_look.h"
#include "platform/win32/dpi.h"
#include "platform/win32/focus_cue.h"
#include "platform/win32/label_colours.h"
#include "platform/win32/utf.h"
#include "platform/win32/window_styles.h"

namespace quarvel::win32 {
namespace {

constexpr wchar_t kWindowClass[] = L"QuarvelWindow";
// The program's icon and pictures are resources named in capitals, as the resource compiler
// stores them.
constexpr wchar_t kIconResource[] = L"QUARVEL";

void registerWindowClass(WNDPROC procedure) {
    static const bool registered = [procedure] {
        HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = instance;
        windowClass.hIcon = LoadIconW(instance, kIconResource);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        windowClass.lpszClassName = kWindowClass;
        return RegisterClassExW(&windowClass) != 0;
    }();
    if (!registered) throw Failure("The program's window class could not be registered");
}

HBITMAP loadPicture(std::string_view name) {
    std::wstring resource = toUtf16(name);
    std::transform(resource.begin(), resource.end(), resource.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towupper(c)); });
    auto* picture = static_cast<HBITMAP>(
        LoadImageW(GetModuleHandleW(nullptr), resource.c_str(), IMAGE_BITMAP, 0, 0, 0));
    if (picture == nullptr) {
        throw Failure("The picture " + std::string(name) + " is missing from the program");
    }
    return picture;
}

// A label less than a line and a half high shows one line, cut at its right end, rather than
// wrapping into a second line that nobody sees.
bool holdsOneLine(HFONT font, const RECT& area) {
    HDC screen = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(screen, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    return 2 * (area.bottom - area.top) < 3 * metrics.tmHeight;
}

RECT rectOf(const Bounds& pixels) {
    return RECT{pixels.left, pixels.top, pixels.left + pixels.width, pixels.top + pixels.height};
}

}  // namespace

NativeWindow::NativeWindow(WindowId id, const WindowLayout& layout, ToolkitEvents& events,
                           HWND owner)
    : id_(id), layout_(layout), events_(events) {
    registerWindowClass(&NativeWindow::procedure);
    dpi_ = dpiOf(nullptr);
    const WindowStyles styles = topLevelStyles(layout);
    RECT frame{0, 0, twipsToPixels(layout.clientWidth, dpi_),
               twipsToPixels(layout.clientHeight, dpi_)};
    AdjustWindowRectEx(&frame, styles.style, FALSE, styles.exStyle);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    int left = twipsToPixels(layout.left, dpi_);
    int top = twipsToPixels(layout.top, dpi_);
    if (layout.centred) {
        left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    }
    window_ =
        CreateWindowExW(styles.exStyle, kWindowClass, toUtf16(layout.caption).c_str(), styles.style,
                        left, top, width, height, layout.inTaskBar ? nullptr : owner, nullptr,
                        GetModuleHandleW(nullptr), this);
    if (window_ == nullptr) {
        throw Failure("The window " + std::string(layout.name) + " could not be created");
    }
    try {
        dpi_ = dpiOf(window_);
        fitClientArea();
        createControls();
        stackControls();
        nameForScreenReaders();
    } catch (...) {
        release();
        throw;
    }
}

NativeWindow::~NativeWindow() {
    release();
}

// Nothing is reported once the window starts closing.
void NativeWindow::release() {
    for (const Control& control : controls_) {
        if (control.timer != 0) KillTimer(window_, control.timer);
    }
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);  // the browsers' windows close their controls on the way
    for (const Control& control : controls_) {
        if (control.picture != nullptr) DeleteObject(control.picture);
    }
    releaseFonts();
}

void NativeWindow::createControls() {
    const std::vector<ControlPlace> places = quarvel::placeControls(layout_, dpi_);
    controls_.reserve(places.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        const ControlLayout& layout = layout_.controls[i];
        const RECT area = rectOf(places[i].inWindow);
        Control& control = controls_.emplace_back();
        control.layout = &layout;
        // Identifiers start above the dialog manager's IDOK and IDCANCEL.
        const auto index = 100 + static_cast<int>(controls_.size());
        if (layout.kind == ControlKind::Timer) {
            control.timer = SetTimer(window_, static_cast<UINT_PTR>(index),
                                     static_cast<UINT>(layout.intervalMs), nullptr);
            continue;
        }
        if (layout.kind == ControlKind::WebBrowser) {
            control.browser = std::make_unique<EmbeddedBrowser>(window_, area);
            control.handle = control.browser->window();
            continue;
        }
        ControlClass native = controlClass(layout);
        HFONT controlFont = font(layout.font);
        const bool isStatic = native.className == std::wstring_view(L"STATIC");
        if (layout.kind == ControlKind::Label && isStatic && holdsOneLine(controlFont, area)) {
            native.styles.style = (native.styles.style & ~DWORD{SS_TYPEMASK}) | SS_LEFTNOWORDWRAP;
        }
        control.handle = CreateWindowExW(
            native.styles.exStyle, native.className, toUtf16(layout.caption).c_str(),
            native.styles.style, area.left, area.top, area.right - area.left,
            area.bottom - area.top, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(index)),
            GetModuleHandleW(nullptr), nullptr);
        if (control.handle == nullptr) {
            throw Failure("The control " + std::string(layout.name) + " could not be created");
        }
        setFont(control, controlFont, FALSE);
        if (isStatic && layout.tabStop) drawFocusCue(control.handle);
        if (layout.kind == ControlKind::CommandButton) {
            followFocusWithDefaultLook(control.handle, layout.role == ButtonRole::Default);
        }
        if (layout.kind == ControlKind::Image) {
            control.picture = loadPicture(layout.picture);
            SendMessageW(control.handle, STM_SETIMAGE, IMAGE_BITMAP,
                         reinterpret_cast<LPARAM>(control.picture));
            // The static control keeps its own size rather than the picture's.
            SetWindowPos(control.handle, nullptr, area.left, area.top, area.right - area.left,
                         area.bottom - area.top, SWP_NOZORDER | SWP_NOACTIVATE);
            // A picture's text is its name for assistive technology; the control itself would
            // take a text for the name of a picture to load.
            DefWindowProcW(control.handle, WM_SETTEXT, 0,
                           reinterpret_cast<LPARAM>(toUtf16(layout.accessibleName).c_str()));
        }
    }
}

// A read-only edit control that stands for a label draws its text where the label would: at its
// left edge, without the margins an edit control keeps.
void NativeWindow::setFont(const Control& control, HFONT font, BOOL redraw) {
    SendMessageW(control.handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
    if (control.layout->kind == ControlKind::Label &&
        (GetWindowLongPtrW(control.handle, GWL_STYLE) & ES_READONLY) != 0) {
        SendMessageW(control.handle, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    }
}

// The controls lie in the order of the layout, which is the order of the Tab key and the order in
// which a screen reader reads them, except that the label that names a control lies just before
// it, where a screen reader looks for a control's name. Frames lie under everything, as if drawn on
// the window, and a frame's contents lie above it.
void NativeWindow::stackControls() {
    std::vector<const Control*> order;
    auto isNamer = [this](const Control& control) {
        return control.layout->kind == ControlKind::Label &&
               std::any_of(controls_.begin(), controls_.end(), [&](const Control& other) {
                   return other.layout->labelledBy == control.layout->name;
               });
    };
    for (const Control& control : controls_) {
        if (control.handle == nullptr || control.layout->kind == ControlKind::Frame ||
            isNamer(control)) {
            continue;
        }
        if (!control.layout->labelledBy.empty()) {
            const Control& namer = find(control.layout->labelledBy);
            if (isNamer(namer)) order.push_back(&namer);
        }
        order.push_back(&control);
    }
    for (auto control = controls_.rbegin(); control != controls_.rend(); ++control) {
        if (control->layout->kind == ControlKind::Frame) order.push_back(&*control);
    }
    for (const Control* control : order) {
        SetWindowPos(control->handle, HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    cutOverlaps();
}

// A label or picture lies under the controls it overlaps, whatever the order of the two: the parts
// where a later control lies are cut out of it, so that it neither covers that control nor takes
// its clicks.
void NativeWindow::cutOverlaps() {
    for (const Control& label : controls_) {
        const ControlKind kind = label.layout->kind;
        if (label.handle == nullptr || (kind != ControlKind::Label && kind != ControlKind::Image))
            continue;
        RECT own;
        GetWindowRect(label.handle, &own);
        HRGN shape = CreateRectRgn(0, 0, own.right - own.left, own.bottom - own.top);
        bool cut = false;
        for (HWND below = GetWindow(label.handle, GW_HWNDNEXT); below != nullptr;
             below = GetWindow(below, GW_HWNDNEXT)) {
            const Control* other = find(below);
            if (other == nullptr) continue;
            const ControlKind otherKind = other->layout->kind;
            if (otherKind == ControlKind::Label || otherKind == ControlKind::Image ||
                otherKind == ControlKind::Frame) {
                continue;
            }
            RECT theirs;
            RECT common;
            GetWindowRect(below, &theirs);
            if (!IntersectRect(&common, &own, &theirs)) continue;
            OffsetRect(&theirs, -own.left, -own.top);
            HRGN hole = CreateRectRgnIndirect(&theirs);
            CombineRgn(shape, shape, hole, RGN_DIFF);
            DeleteObject(hole);
            cut = true;
        }
        if (cut) {
            SetWindowRgn(label.handle, shape, TRUE);  // the window owns the region from now on
        } else {
            SetWindowRgn(label.handle, nullptr, TRUE);
            DeleteObject(shape);
        }
    }
}

// A control named by a caption carries the caption's words as its name, and the caption itself is
// passed by, so that a screen reader says them once, with the control: oleacc's own objects would
// say them twice (the caption's text, then the control named after the static before it) and name
// a list box nothing on Wine. A value with nothing to show says "empty".
void NativeWindow::nameForScreenReaders() {
    for (const Control& control : controls_) {
        if (control.handle == nullptr || control.layout->labelledBy.empty()) continue;
        const Control& namer = find(control.layout->labelledBy);
        if (namer.layout->kind != ControlKind::Label) continue;
        overrideAccessible(namer.handle, {.name = {}, .hidden = true, .blankSaysEmpty = false});
        overrideAccessible(control.handle,
                           {.name = toUtf16(namer.layout->caption),
                            .blankSaysEmpty = control.layout->kind == ControlKind::Label});
    }
}

// The window's monitor may have another DPI than the one its size was first reckoned with.
void NativeWindow::fitClientArea() {
    RECT client;
    RECT outer;
    GetClientRect(window_, &client);
    GetWindowRect(window_, &outer);
    const int width =
        outer.right - outer.left + twipsToPixels(layout_.clientWidth, dpi_) - client.right;
    const int height =
        outer.bottom - outer.top + twipsToPixels(layout_.clientHeight, dpi_) - client.bottom;
    SetWindowPos(window_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// After a change of DPI: every control to its new place and fonts of the new size.
void NativeWindow::placeControls() {
    std::map<FontKey, HFONT> old;
    old.swap(fonts_);
    const std::vector<ControlPlace> places = quarvel::placeControls(layout_, dpi_);
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const Control& control = controls_[i];
        if (control.handle == nullptr) continue;
        const RECT area = rectOf(places[i].inWindow);
        SetWindowPos(control.handle, nullptr, area.left, area.top, area.right - area.left,
                     area.bottom - area.top, SWP_NOZORDER | SWP_NOACTIVATE);
        if (!control.browser) setFont(control, font(control.layout->font), TRUE);
    }
    for (const auto& [key, handle] : old) DeleteObject(handle);
    cutOverlaps();
}

HFONT NativeWindow::font(const Font& font) {
    const FontKey key{font.face, font.points, font.bold};
    if (auto found = fonts_.find(key); found != fonts_.end()) return found->second;
    HFONT handle =
        CreateFontW(pointsToFontHeight(font.points, dpi_), 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL,
                    FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, toUtf16(font.face).c_str());
    fonts_.emplace(key, handle);
    return handle;
}

void NativeWindow::releaseFonts() {
    for (const auto& [key, handle] : fonts_) DeleteObject(handle);
    fonts_.clear();
}

// The first stop is reached as Tab reaches it, its text selected.
void NativeWindow::show() {
    ShowWindow(window_, SW_SHOWNORMAL);
    for (const Control& control : controls_) {
        if (control.handle == nullptr) continue;
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(control.handle, GWL_STYLE));
        if ((style & WS_TABSTOP) != 0 && (style & WS_VISIBLE) != 0) {
            SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control.handle), TRUE);
            return;
        }
    }
    SetFocus(window_);
}

const NativeWindow::Control* NativeWindow::find(HWND handle) const {
    for (const Control& control : controls_) {
        if (control.handle == handle && handle != nullptr) return &control;
    }
    return nullptr;
}

const NativeWindow::Control& NativeWindow::find(std::string_view name) const {
    for (const Control& control : controls_) {
        if (control.layout->name == name) return control;
    }
    throw Failure("The window " + std::string(layout_.name) + " has no control " +
                  std::string(name));
}

HWND NativeWindow::control(std::string_view name) const {
    return find(name).handle;
}

EmbeddedBrowser& NativeWindow::browser(std::string_view name) const {
    const Control& control = find(name);
    if (!control.browser) throw Failure("The control " + std::string(name) + " is no browser");
    return *control.browser;
}

EmbeddedBrowser* NativeWindow::browserHolding(HWND window) const {
    for (const Control& control : controls_) {
        if (control.browser && control.browser->holds(window)) return control.browser.get();
    }
    return nullptr;
}

// Esc presses the cancel button. Enter presses the link or command button that has the keyboard,
// whichever it is (on the notice's Cancel it declines, as a click there does), and elsewhere the
// default button. Space presses the link that has the keyboard (a command button takes its Space
// itself).
bool NativeWindow::press(WPARAM key, HWND focus) {
    const Control* focused = find(focus);
    const ControlLayout* onFocus = focused != nullptr ? focused->layout : nullptr;
    auto withRole = [this](ButtonRole role) -> const Control* {
        for (const Control& control : controls_) {
            if (control.layout->kind == ControlKind::CommandButton && control.layout->role == role)
                return &control;
        }
        return nullptr;
    };
    const Control* pressed = nullptr;
    if (key == VK_ESCAPE) {
        pressed = withRole(ButtonRole::Cancel);
    } else if (key == VK_RETURN) {
        const bool pressable =
            onFocus != nullptr && (onFocus->link || onFocus->kind == ControlKind::CommandButton);
        pressed = pressable ? focused : withRole(ButtonRole::Default);
    } else if (key == VK_SPACE && onFocus != nullptr && onFocus->link) {
        pressed = focused;
    }
    if (pressed == nullptr || pressed->handle == nullptr) return false;
    if (pressed->layout->kind == ControlKind::CommandButton) {
        SendMessageW(pressed->handle, BM_CLICK, 0, 0);
    } else {
        events_.clicked(id_, pressed->layout->name);
    }
    return true;
}

LRESULT CALLBACK NativeWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* self = static_cast<NativeWindow*>(create->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<NativeWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    return self->handle(message, wParam, lParam);
}

LRESULT NativeWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND: {
            const Control* control = find(reinterpret_cast<HWND>(lParam));
            if (control == nullptr) break;
            const WORD code = HIWORD(wParam);
            const ControlKind kind = control->layout->kind;
            const bool clicked = kind == ControlKind::ListBox ? code == LBN_SELCHANGE
                                                              : code == BN_CLICKED;  // STN_CLICKED
            if (clicked && kind != ControlKind::TextBox && kind != ControlKind::Frame) {
                events_.clicked(id_, control->layout->name);
            }
            return 0;
        }
        case WM_TIMER:
            for (const Control& control : controls_) {
                if (control.timer != 0 && control.timer == wParam) {
                    events_.ticked(id_, control.layout->name);
                    return 0;
                }
            }
            break;
        case WM_CTLCOLORSTATIC: {
            const Control* control = find(reinterpret_cast<HWND>(lParam));
            auto* dc = reinterpret_cast<HDC>(wParam);
            // A read-only text box keeps the look of one that can be written in.
            const bool textBox =
                control != nullptr && control->layout->kind == ControlKind::TextBox;
            const int background = textBox ? COLOR_WINDOW : COLOR_BTNFACE;
            const COLORREF face = GetSysColor(background);
            SetTextColor(dc, control == nullptr || textBox
                                 ? GetSysColor(COLOR_WINDOWTEXT)
                                 : labelTextColour(*control->layout, face, currentSystemColours()));
            SetBkColor(dc, face);
            return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
        }
        case WM_SETCURSOR: {
            const Control* control = find(reinterpret_cast<HWND>(wParam));
            if (control != nullptr && control->layout->pointer == MousePointer::PointingHand &&
                LOWORD(lParam) == HTCLIENT) {
                SetCursor(LoadCursorW(nullptr, IDC_HAND));
                return TRUE;
            }
            break;
        }
        case WM_NEXTDLGCTL: {
            // From a multi-line text box, which leaves Tab and Shift+Tab to its window as it does
            // in a dialog box, from the page when a Tab leaves it, and to the first stop when the
            // window opens: the text of the control reached is selected, as the dialog manager
            // selects it.
            HWND next = LOWORD(lParam) != 0 ? reinterpret_cast<HWND>(wParam)
                                            : GetNextDlgTabItem(window_, GetFocus(),
                                                                static_cast<BOOL>(wParam != 0));
            if (next == nullptr) return 0;
            SetFocus(next);
            // A text of several lines (the notice) is selected from its end back to its start, so
            // that the caret stays on its first line, where reading begins: Down reads on from
            // there, line by line.
            if ((SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0) {
                if ((GetWindowLongPtrW(next, GWL_STYLE) & ES_MULTILINE) != 0) {
                    SendMessageW(next, EM_SETSEL, static_cast<WPARAM>(GetWindowTextLengthW(next)),
                                 0);
                } else {
                    SendMessageW(next, EM_SETSEL, 0, -1);
                }
            }
            return 0;
        }
        case WM_ACTIVATE:
            // The control that had the keyboard when the window was left gets it back when the
            // window is active again, as the dialog manager gives it back (a value's text
            // selected); the window itself never keeps it.
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus != nullptr && IsChild(window_, focus)) lastFocus_ = focus;
            } else if (lastFocus_ != nullptr && IsWindow(lastFocus_) &&
                       IsChild(window_, lastFocus_)) {
                SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(lastFocus_), TRUE);
                return 0;
            }
            break;
        case WM_CLOSE:
            events_.closeRequested(id_);
            return 0;
        case WM_DPICHANGED: {
            dpi_ = LOWORD(wParam);
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            placeControls();
            return 0;
        }
        default:
            break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace quarvel::win32
