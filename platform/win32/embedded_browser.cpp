#include "platform/win32/embedded_browser.h"

#include <string>
#include <string_view>

#include "inventory/failure.h"
#include "platform/win32/com.h"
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
        windowClass.lpszClassName = kWindowClass;
        return RegisterClassW(&windowClass) != 0;
    }();
    if (!registered) throw Failure("The web browser's window class could not be registered");
}

}  // namespace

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
        GetClientRect(window_, position);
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
        RECT area;
        GetClientRect(window_, &area);
        check(control_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_.Get(), 0, window_, &area),
              "IOleObject::DoVerb");
        check(control_.As(&browser_), "QueryInterface(IWebBrowser2)");
        // Script errors of the page stay inside the page instead of opening message boxes.
        browser_->put_Silent(VARIANT_TRUE);
    } catch (...) {
        DestroyWindow(window_);
        throw;
    }
}

EmbeddedBrowser::~EmbeddedBrowser() {
    if (window_ != nullptr) DestroyWindow(window_);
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
    if (!control_) return;
    RECT area;
    GetClientRect(window_, &area);
    control_->DoVerb(OLEIVERB_UIACTIVATE, nullptr, site_.Get(), 0, window_, &area);
}

// The focus moves from the page to the window's next control, or with Shift the previous one; the
// control gives up its keyboard until the focus comes back.
void EmbeddedBrowser::leave(bool backwards) {
    HWND next = GetNextDlgTabItem(GetAncestor(window_, GA_ROOT), window_, backwards);
    ComPtr<IOleInPlaceObject> inPlace;
    if (control_ && SUCCEEDED(control_.As(&inPlace))) inPlace->UIDeactivate();
    if (next != nullptr) SetFocus(next);
}

// The control's own window is a child of ours, so it is still there when ours gets WM_DESTROY:
// that is the moment to deactivate and close it.
void EmbeddedBrowser::closeControl() {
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
            RECT area{0, 0, LOWORD(lParam), HIWORD(lParam)};
            if (SUCCEEDED(self->control_.As(&inPlace))) inPlace->SetObjectRects(&area, &area);
        } else if (message == WM_SETFOCUS) {
            self->activateUi();
        } else if (message == WM_DESTROY) {
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            self->closeControl();
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace quarvel::win32
