#include "platform/win32/embedded_browser.h"

#include <exdispid.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "forms/page_failure.h"
#include "inventory/failure.h"
#include "platform/win32/com.h"
#include "platform/win32/dpi.h"
#include "platform/win32/utf.h"
#include "platform/win32/wmi_failure.h"

namespace quarvel::win32 {
namespace {

using Microsoft::WRL::ComPtr;

constexpr wchar_t kWindowClass[] = L"QuarvelBrowserSite";

void check(HRESULT result, std::string_view call) {
    if (SUCCEEDED(result)) return;
    throw Failure("The web browser control failed: " + std::string(call) + " returned " +
                  hresultText(result));
}

void registerWindowClass(WNDPROC procedure) {
    static const bool registered = [procedure] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
        windowClass.lpszClassName = kWindowClass;
        return RegisterClassW(&windowClass) != 0;
    }();
    if (!registered) throw Failure("The web browser's window class could not be registered");
}

// The page lies inside the browser's window with room around it for the focus cue.
RECT pageArea(HWND window) {
    RECT area;
    GetClientRect(window, &area);
    const int cue = MulDiv(2, dpiOf(window), 96);
    InflateRect(&area, -cue, -cue);
    return area;
}

// The browsers of the interface thread, told when the focus moves (the page's own windows take it
// inside the control, where no message of ours sees it).
std::vector<EmbeddedBrowser*>& browsers() {
    static std::vector<EmbeddedBrowser*> all;
    return all;
}
HWINEVENTHOOK focusHook = nullptr;

void CALLBACK focusMoved(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD) {
    for (EmbeddedBrowser* browser : browsers()) browser->followFocus();
}

// The system's font for messages, bold or not.
HFONT messageFont(bool bold) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    if (bold) metrics.lfMessageFont.lfWeight = FW_BOLD;
    return CreateFontIndirectW(&metrics.lfMessageFont);
}

HWND createMessageLine(HWND parent, std::string_view text, HFONT font) {
    HWND line = CreateWindowExW(0, L"STATIC", toUtf16(text).c_str(),
                                WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0, parent,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    if (line == nullptr) throw Failure("The page area's message could not be shown");
    SendMessageW(line, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return line;
}

}  // namespace

// What the control reports of its navigation: the one event heard is a page that failed to load in
// the control's own frame (a frame inside the page that fails is the page's business). The
// control's own error page is cancelled and the browser shows the program's message instead.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class BrowserEvents final : public IDispatch {
public:
    BrowserEvents(EmbeddedBrowser& owner, IUnknown* control) : owner_(&owner), control_(control) {}

    // Called when the browser goes: nothing is reported after it.
    void detach() { owner_ = nullptr; }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == DIID_DWebBrowserEvents2) {
            *object = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    // IDispatch
    STDMETHODIMP GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        *info = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    // NavigateError(frame's browser, address, frame's name, status, cancel), its arguments last
    // first.
    STDMETHODIMP Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*,
                        EXCEPINFO*, UINT*) override {
        if (member != DISPID_NAVIGATEERROR || parameters == nullptr || parameters->cArgs != 5 ||
            owner_ == nullptr || !ofControl(parameters->rgvarg[4])) {
            return S_OK;
        }
        VARIANT& cancel = parameters->rgvarg[0];
        if (cancel.vt == (VT_BYREF | VT_BOOL) && cancel.pboolVal != nullptr) {
            *cancel.pboolVal = VARIANT_TRUE;
        }
        owner_->showFailure();
        return S_OK;
    }

private:
    ~BrowserEvents() = default;

    // Whether the event's browser is the control itself rather than a frame of its page.
    bool ofControl(const VARIANT& browser) const {
        if (browser.vt != VT_DISPATCH || browser.pdispVal == nullptr) return false;
        Microsoft::WRL::ComPtr<IUnknown> identity;
        return SUCCEEDED(browser.pdispVal->QueryInterface(IID_PPV_ARGS(&identity))) &&
               identity.Get() == control_;
    }

    EmbeddedBrowser* owner_;
    IUnknown* control_;  // its identity only, held by the browser
    ULONG references_ = 1;
};
#pragma GCC diagnostic pop

// The container side of in-place activation: the client site, the in-place site and the frame.
// The control is given one window to draw in, keeps no menus or tool space, and is never saved. The
// frame keeps the active object the control hands it while its user interface is active: the
// object the page's keys go to.
// A COM object is destroyed by its last Release, never through an interface pointer, so the
// interfaces' missing virtual destructors do not matter here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class BrowserSite final : public IOleClientSite, public IOleInPlaceSite, public IOleInPlaceFrame {
public:
    explicit BrowserSite(HWND window) : window_(window) {}

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IUnknown || iid == IID_IOleClientSite) {
            *object = static_cast<IOleClientSite*>(this);
        } else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) {
            *object = static_cast<IOleInPlaceSite*>(this);
        } else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame) {
            *object = static_cast<IOleInPlaceFrame*>(this);
        } else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    // IOleClientSite
    STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** moniker) override {
        *moniker = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetContainer(IOleContainer** container) override {
        *container = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow, shared by the in-place site and the frame
    STDMETHODIMP GetWindow(HWND* window) override {
        *window = window_;
        return S_OK;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IOleInPlaceSite
    STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnUIActivate() override { return S_OK; }
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                  LPRECT position, LPRECT clip,
                                  LPOLEINPLACEFRAMEINFO info) override {
        AddRef();
        *frame = this;
        *document = nullptr;
        *position = pageArea(window_);
        *clip = *position;
        info->fMDIApp = FALSE;
        info->hwndFrame = GetAncestor(window_, GA_ROOT);
        info->haccel = nullptr;
        info->cAccelEntries = 0;
        return S_OK;
    }
    STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
    STDMETHODIMP DiscardUndoState() override { return E_NOTIMPL; }
    STDMETHODIMP DeactivateAndUndo() override { return E_NOTIMPL; }
    STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }

    // IOleInPlaceUIWindow
    STDMETHODIMP GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return OLE_E_INVALIDRECT; }
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR) override {
        active_ = object;
        return S_OK;
    }

    // IOleInPlaceFrame
    STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    STDMETHODIMP RemoveMenus(HMENU) override { return E_NOTIMPL; }
    STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
    STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

    Microsoft::WRL::ComPtr<IOleInPlaceActiveObject> activeObject() const { return active_; }

private:
    ~BrowserSite() = default;

    HWND window_;
    Microsoft::WRL::ComPtr<IOleInPlaceActiveObject> active_;
    ULONG references_ = 1;
};
#pragma GCC diagnostic pop

EmbeddedBrowser::EmbeddedBrowser(HWND parent, const RECT& bounds) {
    registerWindowClass(&EmbeddedBrowser::windowProc);
    // A tab stop of the window: Tab moves the focus to it, and it hands the focus on to the page.
    window_ = CreateWindowExW(0, kWindowClass, L"",
                              WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP, bounds.left,
                              bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                              parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window_ == nullptr) throw Failure("The web browser's window could not be created");
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    try {
        site_.Attach(new BrowserSite(window_));
        check(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER,
                               IID_PPV_ARGS(&control_)),
              "CoCreateInstance(WebBrowser)");
        check(control_->SetClientSite(site_.Get()), "IOleObject::SetClientSite");
        RECT area = pageArea(window_);
        check(control_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_.Get(), 0, window_, &area),
              "IOleObject::DoVerb");
        check(control_.As(&browser_), "QueryInterface(IWebBrowser2)");
        // Script errors of the page stay inside the page instead of opening message boxes.
        browser_->put_Silent(VARIANT_TRUE);
        ComPtr<IUnknown> identity;
        check(control_.As(&identity), "QueryInterface(IUnknown)");
        events_.Attach(new BrowserEvents(*this, identity.Get()));
        ComPtr<IConnectionPointContainer> sources;
        check(control_.As(&sources), "QueryInterface(IConnectionPointContainer)");
        check(sources->FindConnectionPoint(DIID_DWebBrowserEvents2, &eventSource_),
              "IConnectionPointContainer::FindConnectionPoint(DWebBrowserEvents2)");
        check(eventSource_->Advise(events_.Get(), &eventCookie_), "IConnectionPoint::Advise");
    } catch (...) {
        DestroyWindow(window_);
        throw;
    }
    if (browsers().empty()) {
        focusHook =
            SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, &focusMoved,
                            GetCurrentProcessId(), GetCurrentThreadId(), WINEVENT_OUTOFCONTEXT);
    }
    browsers().push_back(this);
}

EmbeddedBrowser::~EmbeddedBrowser() {
    std::erase(browsers(), this);
    if (browsers().empty() && focusHook != nullptr) {
        UnhookWinEvent(focusHook);
        focusHook = nullptr;
    }
    if (window_ != nullptr) DestroyWindow(window_);
    if (titleFont_ != nullptr) DeleteObject(titleFont_);
    if (textFont_ != nullptr) DeleteObject(textFont_);
}

void EmbeddedBrowser::navigate(const std::string& url) {
    const Bstr address = makeBstr(toUtf16(url));
    Variant none;
    check(browser_->Navigate(address.get(), &none, &none, &none, &none), "IWebBrowser2::Navigate");
}

bool EmbeddedBrowser::holds(HWND window) const {
    return window != nullptr && (window == window_ || IsChild(window_, window));
}

IOleClientSite* EmbeddedBrowser::site() const {
    return site_.Get();
}

// The control is hidden and gives up the keyboard; its area shows the message in its place. The
// area stays a Tab stop of the window, named by the message, so that a screen reader says it where
// the page would be; a page that had the keyboard leaves it on the area.
void EmbeddedBrowser::showFailure() {
    if (messageTitle_ != nullptr || !control_) return;
    const bool hadFocus = holds(GetFocus());
    ComPtr<IOleInPlaceObject> inPlace;
    if (SUCCEEDED(control_.As(&inPlace))) {
        inPlace->UIDeactivate();
        HWND controlWindow = nullptr;
        if (SUCCEEDED(inPlace->GetWindow(&controlWindow))) ShowWindow(controlWindow, SW_HIDE);
    }
    titleFont_ = messageFont(true);
    textFont_ = messageFont(false);
    messageTitle_ = createMessageLine(window_, kPageFailureTitle, titleFont_);
    messageText_ = createMessageLine(window_, kPageFailureText, textFont_);
    const std::string name = std::string(kPageFailureTitle) + ". " + std::string(kPageFailureText);
    SetWindowTextW(window_, toUtf16(name).c_str());
    placeMessage();
    if (hadFocus) SetFocus(window_);
}

// The title on its line, the text below it, wrapped to the area's width, a margin all round.
void EmbeddedBrowser::placeMessage() {
    if (messageTitle_ == nullptr) return;
    const int margin = MulDiv(12, dpiOf(window_), 96);
    RECT area;
    GetClientRect(window_, &area);
    InflateRect(&area, -margin, -margin);
    HDC dc = GetDC(window_);
    HGDIOBJ previous = SelectObject(dc, titleFont_);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(window_, dc);
    const int titleHeight = metrics.tmHeight + metrics.tmExternalLeading;
    const int width = std::max(0L, area.right - area.left);
    MoveWindow(messageTitle_, area.left, area.top, width, titleHeight, TRUE);
    const int textTop = area.top + titleHeight + titleHeight / 2;
    MoveWindow(messageText_, area.left, textTop, width,
               std::max(0, static_cast<int>(area.bottom) - textTop), TRUE);
}

// While the page has the keyboard, and the window shows focus cues, a dotted frame in the text's
// colour runs round it, as round any other control of the window that has the keyboard.
void EmbeddedBrowser::followFocus() {
    const bool focused = window_ != nullptr && holds(GetFocus());
    if (focused == focused_) return;
    focused_ = focused;
    InvalidateRect(window_, nullptr, TRUE);
}

void EmbeddedBrowser::paintCue(HDC dc) const {
    RECT frame;
    GetClientRect(window_, &frame);
    FillRect(dc, &frame, GetSysColorBrush(COLOR_WINDOW));
    const auto uiState = static_cast<UINT>(SendMessageW(window_, WM_QUERYUISTATE, 0, 0));
    if (!holds(GetFocus()) || (uiState & UISF_HIDEFOCUS) != 0) return;
    const LOGBRUSH brush{BS_SOLID, GetSysColor(COLOR_WINDOWTEXT), 0};
    HPEN pen = ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &brush, 0, nullptr);
    HGDIOBJ previousPen = SelectObject(dc, pen);
    HGDIOBJ previousBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, frame.left, frame.top, frame.right, frame.bottom);
    SelectObject(dc, previousBrush);
    SelectObject(dc, previousPen);
    DeleteObject(pen);
}

// The page's own keys (Tab between its fields, Enter, Delete, Backspace, the arrows, Ctrl+C/V/X/A)
// are the active object's to translate. A Tab it does not take (past the page's last field) leaves
// the page.
bool EmbeddedBrowser::handleKey(MSG& message) {
    if (const ComPtr<IOleInPlaceActiveObject> page = site_ ? site_->activeObject() : nullptr;
        page && page->TranslateAccelerator(&message) == S_OK) {
        return true;
    }
    if (message.message == WM_KEYDOWN && message.wParam == VK_TAB && GetKeyState(VK_CONTROL) >= 0) {
        leave(GetKeyState(VK_SHIFT) < 0);
        return true;
    }
    return false;
}

// The focus came to the browser's window: the control takes it into the page. A control that
// cannot leaves it on the browser's window, whose keys still go to the control.
void EmbeddedBrowser::activateUi() {
    if (!control_ || messageTitle_ != nullptr) return;
    RECT area = pageArea(window_);
    control_->DoVerb(OLEIVERB_UIACTIVATE, nullptr, site_.Get(), 0, window_, &area);
}

// The focus moves from the page to the window's next control, or with Shift the previous one, as
// Tab moves it between the window's controls (a value's text is selected); the control gives up its
// keyboard until the focus comes back.
void EmbeddedBrowser::leave(bool backwards) {
    HWND root = GetAncestor(window_, GA_ROOT);
    HWND next = GetNextDlgTabItem(root, window_, backwards);
    ComPtr<IOleInPlaceObject> inPlace;
    if (control_ && SUCCEEDED(control_.As(&inPlace))) inPlace->UIDeactivate();
    if (next != nullptr) SendMessageW(root, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), TRUE);
}

// The control's own window is a child of ours, so it is still there when ours gets WM_DESTROY:
// that is the moment to deactivate and close it.
void EmbeddedBrowser::closeControl() {
    if (eventSource_) eventSource_->Unadvise(eventCookie_);
    eventSource_.Reset();
    if (events_) events_->detach();
    events_.Reset();
    browser_.Reset();
    if (control_) {
        ComPtr<IOleInPlaceObject> inPlace;
        if (SUCCEEDED(control_.As(&inPlace))) inPlace->InPlaceDeactivate();
        control_->Close(OLECLOSE_NOSAVE);
        control_->SetClientSite(nullptr);
        control_.Reset();
    }
    site_.Reset();
    window_ = nullptr;
}

LRESULT CALLBACK EmbeddedBrowser::windowProc(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
    auto* self = reinterpret_cast<EmbeddedBrowser*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr) {
        if (message == WM_SIZE && self->control_) {
            ComPtr<IOleInPlaceObject> inPlace;
            RECT area = pageArea(window);
            if (SUCCEEDED(self->control_.As(&inPlace))) inPlace->SetObjectRects(&area, &area);
            self->placeMessage();
        } else if (message == WM_CTLCOLORSTATIC) {
            // The message reads as a page does: the window's text on the window's background.
            auto* dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            SetBkColor(dc, GetSysColor(COLOR_WINDOW));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
        } else if (message == WM_PAINT) {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            self->paintCue(dc);
            EndPaint(window, &paint);
            return 0;
        } else if (message == WM_PRINTCLIENT) {
            self->paintCue(reinterpret_cast<HDC>(wParam));
            return 0;
        } else if (message == WM_ERASEBKGND) {
            return TRUE;  // painted whole with the cue
        } else if (message == WM_UPDATEUISTATE) {
            InvalidateRect(window, nullptr, TRUE);
        } else if (message == WM_SETFOCUS) {
            self->activateUi();
            self->followFocus();
        } else if (message == WM_KILLFOCUS) {
            self->followFocus();
        } else if (message == WM_DESTROY) {
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            self->closeControl();
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace quarvel::win32
