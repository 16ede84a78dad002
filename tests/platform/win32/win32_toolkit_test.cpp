// The Win32 toolkit with real windows: run under Wine (or Windows) on a desktop.
#include "platform/win32/win32_toolkit.h"

#include <gtest/gtest.h>
#include <ole2.h>
#include <oleacc.h>
#include <windows.h>
#include <wrl/client.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "forms/dialog_layout.h"
#include "forms/form1_layout.h"
#include "forms/frm_splash_layout.h"
#include "forms/geometry.h"
#include "inventory/failure.h"
#include "platform/win32/dpi.h"
#include "platform/win32/label_colours.h"
#include "platform/win32/program_start.h"
#include "platform/win32/utf.h"

namespace quarvel {

void PrintTo(const Bounds& b, std::ostream* out) {
    *out << "{" << b.left << ", " << b.top << ", " << b.width << ", " << b.height << "}";
}

namespace win32 {
namespace {

constexpr wchar_t kWindowClass[] = L"QuarvelWindow";
constexpr wchar_t kTitle[] = L"Quarvel - System Memory Information";

// Records what the toolkit reports; a test may give it something to do on a tick.
class RecordedEvents final : public ToolkitEvents {
public:
    std::vector<std::string> log;
    std::function<void(int ticks)> onTick = [](int) {};

    void clicked(WindowId, std::string_view control) override {
        log.push_back("click " + std::string(control));
    }
    void ticked(WindowId, std::string_view) override { onTick(++ticks_); }
    void keyPressed(WindowId, char32_t key) override {
        log.push_back("key " + std::to_string(static_cast<unsigned>(key)));
    }
    void closeRequested(WindowId) override { log.push_back("close"); }
    void browserFailed(WindowId) override { log.push_back("browser failed"); }

private:
    int ticks_ = 0;
};

// An active object as the browser control hands it to its container while the page has the
// keyboard: it records the keys offered to it and takes those it is told to. It lives on the test's
// stack; its count of references shows whether the container let go of it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class RecordingActiveObject final : public IOleInPlaceActiveObject {
public:
    struct Key {
        HWND window;
        UINT message;
        WPARAM key;
        bool operator==(const Key&) const = default;
    };
    std::vector<Key> offered;
    std::function<bool(const MSG&)> takes = [](const MSG&) { return true; };
    ULONG references() const { return references_; }

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
        if (iid != IID_IUnknown && iid != IID_IOleWindow && iid != IID_IOleInPlaceActiveObject) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IOleInPlaceActiveObject*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override { return --references_; }
    STDMETHODIMP GetWindow(HWND* window) override {
        *window = nullptr;
        return E_FAIL;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP TranslateAccelerator(LPMSG message) override {
        offered.push_back({message->hwnd, message->message, message->wParam});
        return takes(*message) ? S_OK : S_FALSE;
    }
    STDMETHODIMP OnFrameWindowActivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnDocWindowActivate(BOOL) override { return S_OK; }
    STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }

private:
    ULONG references_ = 1;
};
#pragma GCC diagnostic pop

void PrintTo(const RecordingActiveObject::Key& key, std::ostream* out) {
    *out << "{window " << key.window << ", message 0x" << std::hex << key.message << ", key 0x"
         << key.key << std::dec << "}";
}

class Win32ToolkitTest : public ::testing::Test {
protected:
    void SetUp() override {
        OleInitialize(nullptr);
        toolkit_ = std::make_unique<Win32Toolkit>();
        toolkit_->attach(events_);
    }
    void TearDown() override {
        toolkit_.reset();
        OleUninitialize();
    }

    static HWND topLevel(const wchar_t* title) { return FindWindowW(kWindowClass, title); }
    static int pixels(int twips, HWND window) { return twipsToPixels(twips, dpiOf(window)); }

    // The client-area rectangle of a child control.
    static RECT placeOf(HWND control) {
        RECT area;
        GetWindowRect(control, &area);
        MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&area), 2);
        return area;
    }

    // Each control of the window lies where the geometry shared by the toolkits puts it.
    static void expectControlsPlaced(HWND window, const WindowLayout& layout, int dpi) {
        const std::vector<ControlPlace> places = placeControls(layout, dpi);
        for (std::size_t i = 0; i < places.size(); ++i) {
            const ControlLayout& control = layout.controls[i];
            // A timer has no window, and the browser's window is the browser control's own.
            if (control.kind == ControlKind::Timer || control.kind == ControlKind::WebBrowser)
                continue;
            // The toolkit numbers the controls from 101 in the layout's order.
            HWND handle = GetDlgItem(window, 101 + static_cast<int>(i));
            ASSERT_NE(handle, nullptr) << control.name;
            const RECT place = placeOf(handle);
            EXPECT_EQ(
                (Bounds{place.left, place.top, place.right - place.left, place.bottom - place.top}),
                places[i].inWindow)
                << control.name << " at " << dpi << " dots per inch";
        }
    }

    // Hands the browser's container an active object (or none), as the control does when the
    // page takes or gives up the keyboard: through the frame its in-place site gives it.
    void handActiveObject(IOleInPlaceActiveObject* object) {
        Microsoft::WRL::ComPtr<IOleInPlaceSite> site;
        ASSERT_HRESULT_SUCCEEDED(toolkit_->browser(1, "WB").site()->QueryInterface(
            IID_IOleInPlaceSite, reinterpret_cast<void**>(site.GetAddressOf())));
        Microsoft::WRL::ComPtr<IOleInPlaceFrame> frame;
        Microsoft::WRL::ComPtr<IOleInPlaceUIWindow> document;
        RECT position;
        RECT clip;
        OLEINPLACEFRAMEINFO info{};
        info.cb = sizeof info;
        ASSERT_HRESULT_SUCCEEDED(
            site->GetWindowContext(&frame, &document, &position, &clip, &info));
        ASSERT_HRESULT_SUCCEEDED(frame->SetActiveObject(object, L"page"));
    }

    // Posts keys, then runs the message loop until they are handled.
    void press(const std::vector<RecordingActiveObject::Key>& keys) {
        for (const auto& key : keys) PostMessageW(key.window, key.message, key.key, 0);
        PostQuitMessage(0);  // comes once the keys are handled
        toolkit_->run();
    }

    // Tab, or Shift+Tab, on the control that has the keyboard.
    void pressTab(bool shift) {
        BYTE state[256];
        GetKeyboardState(state);
        state[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(state);
        press({{GetFocus(), WM_KEYDOWN, VK_TAB}});
        state[VK_SHIFT] = 0;
        SetKeyboardState(state);
    }

    RecordedEvents events_;
    std::unique_ptr<Win32Toolkit> toolkit_;
};

// The three windows as the layouts describe them: client size in twips at the window's DPI,
// borders and buttons, and which of them stay out of the task bar.
TEST_F(Win32ToolkitTest, RealisesTheWindowsOfTheLayouts) {
    struct Case {
        const WindowLayout& layout;
        const wchar_t* title;
        DWORD present;
        DWORD absent;
        bool owned;  // owned windows are kept out of the task bar
    };
    const Case cases[] = {
        {dialogLayout(), kTitle, WS_CAPTION | WS_SYSMENU,
         WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME, true},
        {frmSplashLayout(), L"", WS_DLGFRAME, WS_BORDER | WS_SYSMENU | WS_THICKFRAME, true},
        {form1Layout(), kTitle, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
         WS_MAXIMIZEBOX | WS_THICKFRAME, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout.name));
        toolkit_->createWindow(1, c.layout);
        HWND window = topLevel(c.title);
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(IsWindowVisible(window));
        RECT client;
        GetClientRect(window, &client);
        EXPECT_EQ(client.right, pixels(c.layout.clientWidth, window));
        EXPECT_EQ(client.bottom, pixels(c.layout.clientHeight, window));
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
        EXPECT_EQ(style & c.present, c.present);
        EXPECT_EQ(style & c.absent, 0u);
        EXPECT_EQ(GetWindow(window, GW_OWNER) != nullptr, c.owned);
        toolkit_->destroyWindow(1);
        EXPECT_FALSE(IsWindow(window));
    }
}

TEST_F(Win32ToolkitTest, PlacesControlsInsideTheirFramesInTwips) {
    toolkit_->createWindow(1, form1Layout());
    HWND window = topLevel(kTitle);
    HWND button = FindWindowExW(window, nullptr, L"Button", L"Copy System Info To Clipboard");
    ASSERT_NE(button, nullptr);
    // Frame1 at 0,-120 holds Frame8 at 7560,3840, which holds the button at 960,1680.
    const RECT place = placeOf(button);
    EXPECT_EQ(place.left, pixels(7560 + 960, window));
    EXPECT_EQ(place.top, pixels(-120 + 3840 + 1680, window));
    EXPECT_EQ(place.right - place.left, pixels(2415, window));
    // The hidden button is there but never seen.
    HWND hidden = FindWindowExW(window, nullptr, L"Button", L"Command1");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(GetWindowLongPtrW(hidden, GWL_STYLE) & WS_VISIBLE);
}

// Every control of the three windows lands on the rectangle the shared geometry gives it, at the
// window's DPI and again after a move to a monitor of 144 dots per inch.
TEST_F(Win32ToolkitTest, EveryControlLandsWhereTheSharedGeometryPutsIt) {
    for (const WindowLayout* layout : {&dialogLayout(), &frmSplashLayout(), &form1Layout()}) {
        SCOPED_TRACE(std::string(layout->name));
        toolkit_->createWindow(1, *layout);
        HWND window = topLevel(layout->caption.empty() ? L"" : kTitle);
        ASSERT_NE(window, nullptr);
        expectControlsPlaced(window, *layout, dpiOf(window));
        RECT suggested;
        GetWindowRect(window, &suggested);
        SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(144, 144),
                     reinterpret_cast<LPARAM>(&suggested));
        expectControlsPlaced(window, *layout, 144);
        toolkit_->destroyWindow(1);
    }
}

// Moved to a monitor of 144 dots per inch, the window puts its controls and fonts at that DPI.
TEST_F(Win32ToolkitTest, FollowsAChangeOfDpi) {
    toolkit_->createWindow(1, form1Layout());
    HWND window = topLevel(kTitle);
    RECT suggested;
    GetWindowRect(window, &suggested);
    suggested.right = suggested.left + 1200;
    suggested.bottom = suggested.top + 1100;
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    HWND button = FindWindowExW(window, nullptr, L"Button", L"Copy System Info To Clipboard");
    const RECT place = placeOf(button);
    EXPECT_EQ(place.left, twipsToPixels(7560 + 960, 144));
    EXPECT_EQ(place.bottom - place.top, twipsToPixels(375, 144));
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_EQ(font.lfHeight, -17);  // 8.25 points at 144 dots per inch
}

TEST_F(Win32ToolkitTest, CaptionsAndListRowsKeepTheirText) {
    toolkit_->createWindow(1, form1Layout());
    const std::string text =
        "Gr\xC3\xBC\xC3\x9F"
        "e & \xE2\x82\xAC 1 GB";  // Grüße & € 1 GB
    toolkit_->setCaption(1, "Label21", text);
    EXPECT_EQ(toolkit_->caption(1, "Label21"), text);
    toolkit_->setCaption(1, "Label22", "");
    EXPECT_EQ(toolkit_->caption(1, "Label22"), "");
    toolkit_->addListRow(1, "slotsLst", "DIMM0");
    toolkit_->addListRow(1, "slotsLst", "A DIMM before B");  // rows stay in the order added
    HWND list = FindWindowExW(topLevel(kTitle), nullptr, L"ListBox", nullptr);
    wchar_t row[32];
    SendMessageW(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(row));
    EXPECT_STREQ(row, L"A DIMM before B");
    toolkit_->clearList(1, "slotsLst");
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 0);
    EXPECT_THROW(toolkit_->caption(1, "NoSuchLabel"), Failure);
}

// The colours of the pixels a drawing leaves in a bitmap of the given size, row by row, on white.
std::vector<COLORREF> coloursOf(SIZE size, const std::function<void(HDC)>& draw) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, size.cx, size.cy);
    ReleaseDC(nullptr, screen);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    RECT all{0, 0, size.cx, size.cy};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    draw(dc);
    std::vector<COLORREF> colours;
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x) colours.push_back(GetPixel(dc, x, y));
    }
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return colours;
}

// The pixels a drawing leaves, each as ink or not: not ink where it keeps the colour of the top
// left corner, the background.
std::vector<bool> inkOf(SIZE size, const std::function<void(HDC)>& draw) {
    const std::vector<COLORREF> colours = coloursOf(size, draw);
    std::vector<bool> ink;
    for (COLORREF colour : colours) ink.push_back(colour != colours.front());
    return ink;
}

// The native control of a layout's control: the toolkit numbers them from 101 in the layout's
// order.
HWND controlOf(HWND window, const WindowLayout& layout, std::string_view name) {
    for (std::size_t i = 0; i < layout.controls.size(); ++i) {
        if (layout.controls[i].name == name) return GetDlgItem(window, 101 + static_cast<int>(i));
    }
    return nullptr;
}

// A value label, which the keyboard can reach, draws its caption as a plain label does: as typed
// ("AT&T" shows its ampersand, where a label that took it for a mnemonic would draw "ATT" with the
// second T underlined), from its left edge, and cut at its right end.
TEST_F(Win32ToolkitTest, AValueLabelDrawsItsTextAsAPlainLabelDoes) {
    toolkit_->createWindow(1, form1Layout());
    HWND window = topLevel(kTitle);
    HWND value = controlOf(window, form1Layout(), "Label21");
    RECT client;
    GetClientRect(value, &client);
    const SIZE size{client.right, client.bottom};
    auto font = reinterpret_cast<HFONT>(SendMessageW(value, WM_GETFONT, 0, 0));
    HWND plain = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0,
                                 0, size.cx, size.cy, window, nullptr, nullptr, nullptr);
    SendMessageW(plain, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    auto printed = [&](HWND control) {
        return inkOf(size, [&](HDC dc) {
            SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc),
                         PRF_CLIENT | PRF_ERASEBKGND);
        });
    };
    const std::vector<bool> withMnemonic = inkOf(size, [&](HDC dc) {
        SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        RECT place = client;
        DrawTextW(dc, L"AT&T", -1, &place, DT_LEFT | DT_EXPANDTABS);
    });
    for (const char* text : {"AT&T", "x64-based PC, a value far too long to be shown whole here"}) {
        SCOPED_TRACE(text);
        toolkit_->setCaption(1, "Label21", text);
        SetWindowTextA(plain, text);
        EXPECT_EQ(printed(value), printed(plain));
        if (std::string_view(text) == "AT&T") {
            EXPECT_NE(printed(value), withMnemonic);
        }
    }
    DestroyWindow(plain);
}

// A row chosen by the user is reported as a click; a row set from code is not.
TEST_F(Win32ToolkitTest, ReportsUserSelectionButNotSelectionFromCode) {
    toolkit_->createWindow(1, form1Layout());
    for (const char* row : {"667 MHz", "800 MHz", "1066 MHz"})
        toolkit_->addListRow(1, "speedLst", row);
    toolkit_->setListIndex(1, "speedLst", 1);
    EXPECT_EQ(toolkit_->listIndex(1, "speedLst"), 1);
    EXPECT_TRUE(events_.log.empty());

    HWND list = nullptr;  // slotsLst, memoryLst, speedLst
    for (int i = 0; i < 3; ++i) list = FindWindowExW(topLevel(kTitle), list, L"ListBox", nullptr);
    RECT row;
    SendMessageW(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row));
    const LPARAM point = MAKELPARAM(row.left + 2, row.top + 2);
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageW(list, WM_LBUTTONUP, 0, point);
    EXPECT_EQ(toolkit_->listIndex(1, "speedLst"), 2);
    EXPECT_EQ(events_.log, std::vector<std::string>{"click speedLst"});
    toolkit_->setListIndex(1, "speedLst", -1);
    EXPECT_EQ(toolkit_->listIndex(1, "speedLst"), -1);
}

TEST_F(Win32ToolkitTest, PutsUnicodeTextWithItsLineEndsOnTheClipboard) {
    const std::string report = "Processor: Acme\xE2\x84\xA2 800\r\nSlots: DIMM0,\r\n";  // ™
    toolkit_->putClipboardText(report);
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(data, nullptr);
    const std::wstring text = static_cast<const wchar_t*>(GlobalLock(data));
    GlobalUnlock(data);
    CloseClipboard();
    EXPECT_EQ(text, L"Processor: Acme\u2122 800\r\nSlots: DIMM0,\r\n");
}

// While another window holds the clipboard open, the put fails with a message naming it, and
// succeeds once it is free again.
TEST_F(Win32ToolkitTest, ClipboardHeldElsewhereIsAFailure) {
    HWND other = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(OpenClipboard(other));
    try {
        toolkit_->putClipboardText("report");
        ADD_FAILURE() << "no failure while the clipboard is held";
    } catch (const Failure& failure) {
        EXPECT_NE(std::string(failure.what()).find("clipboard"), std::string::npos);
    }
    CloseClipboard();
    EXPECT_NO_THROW(toolkit_->putClipboardText("report"));
    DestroyWindow(other);
}

// The splash's timer ticks from the moment it is created, and a key pressed on it reaches the
// window, which previews keys, even though it has no control that takes the keyboard.
TEST_F(Win32ToolkitTest, SplashTicksAndPreviewsKeys) {
    toolkit_->createWindow(1, frmSplashLayout());
    toolkit_->showWindow(1);
    events_.onTick = [&](int ticks) {
        if (ticks == 1) PostMessageW(topLevel(L""), WM_CHAR, 'q', 0);
        if (!events_.log.empty() || ticks == 200) toolkit_->quit(7);
    };
    EXPECT_EQ(toolkit_->run(), 7);
    EXPECT_EQ(events_.log, std::vector<std::string>{"key 113"});
}

// Keys aimed at the page, at the browser's window or the control's windows inside it, go first to
// the active object the control handed over; one it takes goes nowhere else (a Tab moves no focus).
// Keys for the window's other controls are not the page's. Once the control takes its object back,
// the container holds no reference to it.
TEST_F(Win32ToolkitTest, KeysForThePageGoToTheControlsActiveObject) {
    toolkit_->createWindow(1, form1Layout());
    toolkit_->showWindow(1);
    RecordingActiveObject page;
    handActiveObject(&page);
    HWND browser = toolkit_->browser(1, "WB").window();
    HWND inside = GetWindow(browser, GW_CHILD);
    ASSERT_NE(inside, nullptr);
    HWND list = FindWindowExW(topLevel(kTitle), nullptr, L"ListBox", nullptr);
    SetFocus(inside);
    const std::vector<RecordingActiveObject::Key> keys = {
        {inside, WM_KEYDOWN, VK_TAB},   {inside, WM_KEYDOWN, VK_RETURN},
        {inside, WM_CHAR, '\r'},        {inside, WM_KEYUP, VK_RETURN},
        {browser, WM_KEYDOWN, VK_BACK}, {inside, WM_KEYDOWN, VK_DELETE},
        {inside, WM_KEYDOWN, VK_LEFT},  {inside, WM_KEYDOWN, 'V'},
        {inside, WM_SYSKEYDOWN, VK_F4}, {list, WM_KEYDOWN, VK_DOWN},
    };
    press(keys);
    EXPECT_EQ(page.offered, std::vector<RecordingActiveObject::Key>(keys.begin(), keys.end() - 1));
    EXPECT_EQ(GetFocus(), inside);
    EXPECT_TRUE(events_.log.empty());

    handActiveObject(nullptr);
    EXPECT_EQ(page.references(), 1u);
    press({{inside, WM_KEYDOWN, 'A'}});
    EXPECT_EQ(page.offered.size(), keys.size() - 1);
}

// Tab moves from the control before the page into the page; a Tab the page does not take (past its
// last field) moves on to the window's first stop, and Shift+Tab the other way round. A Tab the
// page takes moves between its own fields: the focus stays in the page.
TEST_F(Win32ToolkitTest, TabMovesIntoThePageAndOutAgain) {
    toolkit_->createWindow(1, form1Layout());
    toolkit_->showWindow(1);
    const EmbeddedBrowser& browser = toolkit_->browser(1, "WB");
    HWND window = topLevel(kTitle);
    HWND button = FindWindowExW(window, nullptr, L"Button", L"Copy System Info To Clipboard");
    HWND first = controlOf(window, form1Layout(), "Label21");
    struct Round {
        bool shift;
        HWND before;  // the control before the page, in the direction of the round
        HWND after;
    };
    for (const Round& round : {Round{false, button, first}, Round{true, first, button}}) {
        SCOPED_TRACE(round.shift ? "Shift+Tab" : "Tab");
        SetFocus(round.before);
        pressTab(round.shift);
        HWND inPage = GetFocus();
        EXPECT_TRUE(browser.holds(inPage));

        RecordingActiveObject page;
        handActiveObject(&page);
        pressTab(round.shift);
        EXPECT_EQ(GetFocus(), inPage);
        page.takes = [](const MSG& message) { return message.wParam != VK_TAB; };
        pressTab(round.shift);
        EXPECT_EQ(GetFocus(), round.after);
        EXPECT_EQ(page.offered,
                  (std::vector<RecordingActiveObject::Key>(2, {inPage, WM_KEYDOWN, VK_TAB})));
        handActiveObject(nullptr);
    }
}

// The first value has its whole text selected, not a bare caret, whenever it gets the keyboard as
// a stop: when the window opens, and when Tab leaves the page for it.
TEST_F(Win32ToolkitTest, TheFirstValueIsSelectedOnOpeningAndFromThePage) {
    toolkit_->createWindow(1, form1Layout());
    toolkit_->setCaption(1, "Label21", "Acme");
    toolkit_->showWindow(1);
    HWND window = topLevel(kTitle);
    HWND first = controlOf(window, form1Layout(), "Label21");
    auto selection = [&] {
        DWORD start = 1;
        DWORD end = 0;
        SendMessageW(first, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        return std::make_pair(start, end);
    };
    ASSERT_EQ(GetFocus(), first);
    EXPECT_EQ(selection(), std::make_pair(DWORD{0}, DWORD{4})) << "on opening";
    SetFocus(controlOf(window, form1Layout(), "clipboardCmd"));
    pressTab(false);
    ASSERT_TRUE(toolkit_->browser(1, "WB").holds(GetFocus()));
    SendMessageW(first, EM_SETSEL, 2, 2);
    pressTab(false);
    ASSERT_EQ(GetFocus(), first);
    EXPECT_EQ(selection(), std::make_pair(DWORD{0}, DWORD{4})) << "from the page";
}

// The name of the layout control that has the keyboard; "WB" anywhere in the page.
std::string focusedControl(Win32Toolkit& toolkit, HWND window, const WindowLayout& layout) {
    HWND focus = GetFocus();
    for (std::size_t i = 0; i < layout.controls.size(); ++i) {
        const ControlLayout& control = layout.controls[i];
        const bool has = control.kind == ControlKind::WebBrowser
                             ? toolkit.browser(1, control.name).holds(focus)
                             : GetDlgItem(window, 101 + static_cast<int>(i)) == focus;
        if (has) return std::string(control.name);
    }
    return "elsewhere";
}

// Tab walks each window's stops in the layout's order and comes round to the first again;
// Shift+Tab walks them backwards. The hidden Command1, the frames and the captions are no stops.
TEST_F(Win32ToolkitTest, TabWalksTheStopsInTheLayoutsOrder) {
    for (const WindowLayout* layout : {&dialogLayout(), &form1Layout()}) {
        SCOPED_TRACE(std::string(layout->name));
        toolkit_->createWindow(1, *layout);
        toolkit_->showWindow(1);
        HWND window = topLevel(kTitle);
        std::vector<std::string> stops;
        for (const ControlLayout& control : layout->controls) {
            if (takesFocus(control)) stops.emplace_back(control.name);
        }
        EXPECT_EQ(focusedControl(*toolkit_, window, *layout), stops.front()) << "when shown";
        std::vector<std::string> forwards;
        std::vector<std::string> backwards;
        for (std::size_t i = 0; i < stops.size(); ++i) {
            pressTab(false);
            forwards.push_back(focusedControl(*toolkit_, window, *layout));
        }
        for (std::size_t i = 0; i < stops.size(); ++i) {
            pressTab(true);
            backwards.push_back(focusedControl(*toolkit_, window, *layout));
        }
        std::vector<std::string> expected(stops.begin() + 1, stops.end());
        expected.push_back(stops.front());
        EXPECT_EQ(forwards, expected);
        EXPECT_EQ(backwards, std::vector<std::string>(stops.rbegin(), stops.rend()));
        toolkit_->destroyWindow(1);
    }
}

// Each frame lies under the controls and frames it holds, so that none of them is hidden behind it.
TEST_F(Win32ToolkitTest, AFrameLiesUnderWhatItHolds) {
    for (const WindowLayout* layout : {&dialogLayout(), &form1Layout()}) {
        SCOPED_TRACE(std::string(layout->name));
        toolkit_->createWindow(1, *layout);
        HWND window = topLevel(kTitle);
        std::vector<HWND> fromTop;
        for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
            fromTop.push_back(child);
        }
        auto depth = [&](std::string_view name) {
            return std::find(fromTop.begin(), fromTop.end(), controlOf(window, *layout, name)) -
                   fromTop.begin();
        };
        for (const ControlLayout& control : layout->controls) {
            if (control.container.empty() || control.kind == ControlKind::WebBrowser) continue;
            EXPECT_LT(depth(control.name), depth(control.container)) << control.name;
        }
        toolkit_->destroyWindow(1);
    }
}

// What each key does on the notice, wherever the keyboard is: Enter presses the button it is on
// (on Cancel it declines) and otherwise OK, Esc cancels, Space presses the button it is on, and
// typing leaves the notice's text as it was.
TEST_F(Win32ToolkitTest, KeysOnTheNotice) {
    struct Case {
        const char* focus;
        std::vector<std::pair<UINT, WPARAM>> keys;
        std::vector<std::string> log;
    };
    const std::vector<std::string> ok{"click OKButton"};
    const std::vector<std::string> cancel{"click CancelButton"};
    const std::vector<std::string> nothing;
    const Case cases[] = {
        {"Text1", {{WM_KEYDOWN, VK_RETURN}}, ok},
        {"Text1", {{WM_KEYDOWN, VK_ESCAPE}}, cancel},
        {"OKButton", {{WM_KEYDOWN, VK_RETURN}}, ok},
        {"OKButton", {{WM_KEYDOWN, VK_ESCAPE}}, cancel},
        {"OKButton", {{WM_KEYDOWN, VK_SPACE}, {WM_KEYUP, VK_SPACE}}, ok},
        {"CancelButton", {{WM_KEYDOWN, VK_RETURN}}, cancel},
        {"CancelButton", {{WM_KEYDOWN, VK_ESCAPE}}, cancel},
        {"CancelButton", {{WM_KEYDOWN, VK_SPACE}, {WM_KEYUP, VK_SPACE}}, cancel},
        {"Text1",
         {{WM_CHAR, 'x'}, {WM_KEYDOWN, VK_DELETE}, {WM_KEYDOWN, VK_BACK}, {WM_CHAR, VK_BACK}},
         nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focus + std::string(", first key ") + std::to_string(c.keys[0].second));
        events_.log.clear();
        toolkit_->createWindow(1, dialogLayout());
        toolkit_->setText(1, "Text1", "The notice.");
        toolkit_->showWindow(1);
        HWND focus = controlOf(topLevel(kTitle), dialogLayout(), c.focus);
        SetFocus(focus);
        SendMessageW(controlOf(topLevel(kTitle), dialogLayout(), "Text1"), EM_SETSEL, 0, -1);
        std::vector<RecordingActiveObject::Key> keys;
        for (const auto& [message, key] : c.keys) keys.push_back({focus, message, key});
        press(keys);
        EXPECT_EQ(events_.log, c.log);
        wchar_t text[32] = {};
        GetWindowTextW(controlOf(topLevel(kTitle), dialogLayout(), "Text1"), text, 32);
        EXPECT_STREQ(text, L"The notice.");
        toolkit_->destroyWindow(1);
    }
}

// The notice's text has the keyboard when the notice opens, with its caret on the first line: each
// Down moves the caret one line on, through every line of every paragraph to the last, and Up
// moves it back line by line, as a screen reader reading the lines follows it.
TEST_F(Win32ToolkitTest, TheNoticeReadsLineByLineWithTheArrows) {
    toolkit_->createWindow(1, dialogLayout());
    std::string notice = "Please read this first.\r\n\r\n";
    for (int paragraph = 0; paragraph < 3; ++paragraph) {
        for (int sentence = 0; sentence < 6; ++sentence)
            notice += "A sentence long enough to wrap in the notice's box. ";
        notice += "\r\n\r\n";
    }
    notice += "The last line.";
    toolkit_->setText(1, "Text1", notice);
    toolkit_->showWindow(1);
    HWND text = controlOf(topLevel(kTitle), dialogLayout(), "Text1");
    ASSERT_EQ(GetFocus(), text);
    const auto lines = static_cast<int>(SendMessageW(text, EM_GETLINECOUNT, 0, 0));
    ASSERT_GT(lines, 8);
    auto caretLine = [&] {
        return static_cast<int>(SendMessageW(text, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0));
    };
    std::vector<int> down;
    std::vector<int> expectedDown;
    for (int line = 1; line < lines; ++line) {
        press({{text, WM_KEYDOWN, VK_DOWN}});
        down.push_back(caretLine());
        expectedDown.push_back(line);
    }
    EXPECT_EQ(down, expectedDown);
    std::vector<int> up;
    std::vector<int> expectedUp;
    for (int line = lines - 2; line >= 0; --line) {
        press({{text, WM_KEYDOWN, VK_UP}});
        up.push_back(caretLine());
        expectedUp.push_back(line);
    }
    EXPECT_EQ(up, expectedUp);
}

// The look of the default button marks the button Enter presses, wherever Tab and Shift+Tab take
// the keyboard on the notice: the focused button, and on the text OK; none but that one has it.
TEST_F(Win32ToolkitTest, TheDefaultLookMarksTheButtonEnterPresses) {
    toolkit_->createWindow(1, dialogLayout());
    toolkit_->showWindow(1);
    HWND window = topLevel(kTitle);
    auto looksDefault = [&] {
        std::vector<std::string> found;
        for (const char* name : {"OKButton", "CancelButton"}) {
            const auto style =
                GetWindowLongPtrW(controlOf(window, dialogLayout(), name), GWL_STYLE);
            if ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
                found.emplace_back("click " + std::string(name));
        }
        return found;
    };
    const bool shifts[] = {false, false, false, true, true, true, false};
    for (bool shift : shifts) {
        pressTab(shift);
        const std::string focus = focusedControl(*toolkit_, window, dialogLayout());
        SCOPED_TRACE(focus);
        const std::vector<std::string> marked = looksDefault();
        EXPECT_EQ(marked, (std::vector<std::string>{focus == "CancelButton" ? "click CancelButton"
                                                                            : "click OKButton"}));
        // Enter there presses the marked button (the recorded click leaves the window as it is).
        events_.log.clear();
        press({{GetFocus(), WM_KEYDOWN, VK_RETURN}});
        EXPECT_EQ(events_.log, marked);
    }
}

// In the main window, which has no default button, Enter on the copy button presses it, as a click
// does; while it has the keyboard it looks like the default button, and once the keyboard has moved
// on, no button does.
TEST_F(Win32ToolkitTest, EnterPressesTheMainWindowsFocusedButton) {
    toolkit_->createWindow(1, form1Layout());
    toolkit_->showWindow(1);
    HWND button = controlOf(topLevel(kTitle), form1Layout(), "clipboardCmd");
    auto look = [&] { return GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK; };
    SetFocus(button);
    press({{button, WM_KEYDOWN, VK_RETURN}});
    EXPECT_EQ(events_.log, std::vector<std::string>{"click clipboardCmd"});
    EXPECT_EQ(look(), BS_DEFPUSHBUTTON);
    pressTab(true);
    EXPECT_EQ(look(), BS_PUSHBUTTON);
}

// The chat label is a stop that Enter and Space click, once however long the key is held; on a
// value label they do nothing.
TEST_F(Win32ToolkitTest, EnterAndSpaceOnTheChatLabelClickIt) {
    toolkit_->createWindow(1, form1Layout());
    toolkit_->showWindow(1);
    HWND window = topLevel(kTitle);
    for (const char* control : {"Label39", "Label21"}) {
        HWND focus = controlOf(window, form1Layout(), control);
        SetFocus(focus);
        press({{focus, WM_KEYDOWN, VK_RETURN}, {focus, WM_KEYDOWN, VK_SPACE}});
        PostMessageW(focus, WM_KEYDOWN, VK_RETURN, LPARAM{1} << 30);  // the key repeats
        press({});
    }
    EXPECT_EQ(events_.log, (std::vector<std::string>{"click Label39", "click Label39"}));
}

// Each stop shows that it has the keyboard once the window shows focus cues, as it does after a
// key: reached by Tab, it draws otherwise (the chat label a focus rectangle, a value or the notice
// its text selected, a button or list its own focus rectangle), and once the focus has moved on
// and back to where it was, it draws exactly as before. The page, whose inside is the browser's
// own, shows a focus cue round it.
TEST_F(Win32ToolkitTest, EveryStopShowsTheFocus) {
    for (const WindowLayout* layout : {&dialogLayout(), &form1Layout()}) {
        SCOPED_TRACE(std::string(layout->name));
        toolkit_->createWindow(1, *layout);
        std::vector<std::string_view> stops;
        for (const ControlLayout& control : layout->controls) {
            if (control.kind == ControlKind::Label && control.tabStop && !control.link)
                toolkit_->setCaption(1, control.name, "Acme");
            if (control.kind == ControlKind::ListBox)
                toolkit_->addListRow(1, control.name, "DIMM0");
            if (control.kind == ControlKind::TextBox) toolkit_->setText(1, control.name, "Notice");
            if (takesFocus(control)) stops.push_back(control.name);
        }
        toolkit_->showWindow(1);
        HWND window = topLevel(kTitle);
        SendMessageW(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
        auto stop = [&](std::string_view name) {
            return name == "WB" ? toolkit_->browser(1, name).window()
                                : controlOf(window, *layout, name);
        };
        auto printed = [&](std::string_view name) {
            HWND control = stop(name);
            RECT client;
            GetClientRect(control, &client);
            return coloursOf({client.right, client.bottom}, [&](HDC dc) {
                SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc),
                             PRF_CLIENT | PRF_ERASEBKGND);
            });
        };
        for (std::size_t i = 1; i < stops.size(); ++i) {
            SCOPED_TRACE(std::string(stops[i]));
            SetFocus(stop(stops[i - 1]));
            const std::vector<COLORREF> unfocused = printed(stops[i]);
            pressTab(false);
            ASSERT_EQ(focusedControl(*toolkit_, window, *layout), stops[i]);
            EXPECT_NE(printed(stops[i]), unfocused);
            pressTab(false);
            SetFocus(stop(stops[i - 1]));
            EXPECT_EQ(printed(stops[i]), unfocused);
        }
        toolkit_->destroyWindow(1);
    }
}

// The chat label reaches below the top of the copy button: the button shows whole on the screen
// and takes the clicks there, though the label comes before it in the Tab order.
TEST_F(Win32ToolkitTest, ALabelNeverCoversTheButtonItOverlaps) {
    toolkit_->createWindow(1, form1Layout());
    toolkit_->showWindow(1);
    HWND window = topLevel(kTitle);
    HWND button = controlOf(window, form1Layout(), "clipboardCmd");
    RECT label;
    RECT onScreen;
    RECT overlap;
    GetWindowRect(controlOf(window, form1Layout(), "Label39"), &label);
    GetWindowRect(button, &onScreen);
    ASSERT_TRUE(IntersectRect(&overlap, &label, &onScreen));
    UpdateWindow(window);
    EXPECT_EQ(WindowFromPoint({overlap.left + 2, overlap.top + 1}), button);
    const SIZE size{onScreen.right - onScreen.left, onScreen.bottom - onScreen.top};
    const auto shown = coloursOf(size, [&](HDC dc) {
        HDC screen = GetDC(nullptr);
        BitBlt(dc, 0, 0, size.cx, size.cy, screen, onScreen.left, onScreen.top, SRCCOPY);
        ReleaseDC(nullptr, screen);
    });
    const auto own = coloursOf(size, [&](HDC dc) { PrintWindow(button, dc, 0); });
    EXPECT_EQ(shown, own);
}

// The system's colours of a theme, set for this program while it lives and put back after.
class SystemColoursSet {
public:
    struct Colour {
        int index;
        COLORREF value;
    };
    explicit SystemColoursSet(const std::vector<Colour>& colours) {
        for (const Colour& colour : colours) {
            indexes_.push_back(colour.index);
            before_.push_back(GetSysColor(colour.index));
            after_.push_back(colour.value);
        }
        apply(after_);
    }
    ~SystemColoursSet() { apply(before_); }
    SystemColoursSet(const SystemColoursSet&) = delete;
    SystemColoursSet& operator=(const SystemColoursSet&) = delete;

private:
    void apply(const std::vector<COLORREF>& values) {
        if (!indexes_.empty())
            SetSysColors(static_cast<int>(indexes_.size()), indexes_.data(), values.data());
    }
    std::vector<int> indexes_;
    std::vector<COLORREF> before_;
    std::vector<COLORREF> after_;
};

// WCAG 2.1's contrast ratio, worked out here from its definition rather than taken from the
// program, so that a fault in the program's own formula shows as text that does not read: each sRGB
// channel made linear, the relative luminance L = 0.2126 R + 0.7152 G + 0.0722 B, and the ratio (L1
// + 0.05) / (L2 + 0.05) of the lighter to the darker.
double wcagContrast(COLORREF first, COLORREF second) {
    auto luminance = [](COLORREF colour) {
        auto linear = [](BYTE value) {
            const double c = value / 255.0;
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(GetRValue(colour)) + 0.7152 * linear(GetGValue(colour)) +
               0.0722 * linear(GetBValue(colour));
    };
    const double a = luminance(first);
    const double b = luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The least contrast of a control's text against its background as the screen shows it: the
// background is the colour most of the control's pixels have, and the text's colour that of its
// pixels which stand out most from it (the others are the edges of the letters, which the font's
// smoothing blends with the background). Zero when nothing is drawn on the background.
struct MeasuredText {
    COLORREF background;
    double contrast;
};
MeasuredText measuredText(const std::vector<COLORREF>& pixels) {
    std::map<COLORREF, int> counts;
    for (COLORREF pixel : pixels) ++counts[pixel];
    const COLORREF background =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first;
    double contrast = 0;
    for (COLORREF pixel : pixels) {
        if (pixel != background) contrast = std::max(contrast, wcagContrast(pixel, background));
    }
    return {background, contrast};
}

// The pixels of a control as the screen shows them.
std::vector<COLORREF> onScreen(HWND control) {
    RECT area;
    GetWindowRect(control, &area);
    const SIZE size{area.right - area.left, area.bottom - area.top};
    return coloursOf(size, [&](HDC dc) {
        HDC screen = GetDC(nullptr);
        BitBlt(dc, 0, 0, size.cx, size.cy, screen, area.left, area.top, SRCCOPY);
        ReleaseDC(nullptr, screen);
    });
}

// On Wine's own colours, dark themes (with the system's link colour too dark to read and light
// enough), a middle grey and the two high-contrast schemes, every caption, value, heading and the
// chat label reads on the window's face with a contrast of at least 4.5:1, measured from the
// screen's pixels; so does the chat label's focus rectangle. The values keep their blue wherever it
// reads.
TEST_F(Win32ToolkitTest, TextReadsOnEveryTheme) {
    struct Theme {
        const char* name;
        std::vector<SystemColoursSet::Colour> colours;
        bool highContrast;
    };
    auto scheme = [](COLORREF face, COLORREF text, COLORREF link) {
        return std::vector<SystemColoursSet::Colour>{
            {COLOR_BTNFACE, face},    {COLOR_BTNTEXT, text},  {COLOR_WINDOW, face},
            {COLOR_WINDOWTEXT, text}, {COLOR_HOTLIGHT, link}, {COLOR_GRAYTEXT, text}};
    };
    const Theme themes[] = {
        {"Wine's own", {}, false},
        {"dark, dark links", scheme(RGB(32, 32, 32), RGB(240, 240, 240), RGB(0, 102, 204)), false},
        {"dark, light links", scheme(RGB(45, 45, 48), RGB(241, 241, 241), RGB(102, 178, 255)),
         false},
        {"middle grey", scheme(RGB(128, 128, 128), RGB(0, 0, 0), RGB(0, 0, 128)), false},
        {"High Contrast Black", scheme(RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 255, 0)), true},
        {"High Contrast White", scheme(RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 159)), true},
    };
    const WindowLayout& layout = form1Layout();
    for (const Theme& theme : themes) {
        SCOPED_TRACE(theme.name);
        SystemColoursSet colours(theme.colours);
        HIGHCONTRASTW highContrast{sizeof highContrast,
                                   theme.highContrast ? HCF_HIGHCONTRASTON : 0u, nullptr};
        SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof highContrast, &highContrast, 0);
        toolkit_->createWindow(1, layout);
        for (const ControlLayout& control : layout.controls) {
            if (control.kind == ControlKind::Label && control.tabStop && !control.link)
                toolkit_->setCaption(1, control.name, "Acme 8192 MB");
        }
        toolkit_->showWindow(1);
        HWND window = topLevel(kTitle);
        SetFocus(window);
        RedrawWindow(window, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        for (const ControlLayout& control : layout.controls) {
            if (control.kind != ControlKind::Label) continue;
            SCOPED_TRACE(std::string(control.name));
            const MeasuredText text =
                measuredText(onScreen(controlOf(window, layout, control.name)));
            EXPECT_EQ(text.background, face);
            EXPECT_GE(text.contrast, 4.5);
            if (std::string_view(theme.name) == "Wine's own" &&
                control.colour == TextColour::Blue) {
                const std::vector<COLORREF> pixels =
                    onScreen(controlOf(window, layout, control.name));
                EXPECT_NE(std::find(pixels.begin(), pixels.end(), RGB(0, 0, 255)), pixels.end());
            }
        }
        SCOPED_TRACE("the chat label's focus rectangle");
        HWND chat = controlOf(window, layout, "Label39");
        SendMessageW(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
        UpdateWindow(chat);
        const std::vector<COLORREF> unfocused = onScreen(chat);
        SetFocus(chat);
        UpdateWindow(chat);
        const std::vector<COLORREF> focused = onScreen(chat);
        ASSERT_EQ(focused.size(), unfocused.size());
        double cue = 21;
        std::size_t dots = 0;
        for (std::size_t i = 0; i < focused.size(); ++i) {
            if (focused[i] == unfocused[i]) continue;
            ++dots;
            cue = std::min(cue, wcagContrast(focused[i], unfocused[i]));
        }
        EXPECT_GT(dots, 0u);
        EXPECT_GE(cue, 4.5);
        toolkit_->destroyWindow(1);
    }
    HIGHCONTRASTW off{sizeof off, 0, nullptr};
    SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof off, &off, 0);
}

// Under high contrast the values take the system's text colour and the chat label its link colour,
// never the fixed blue, even where the blue would read; where the system's colour does not read on
// the face, black or white does. (Wine keeps no high-contrast setting, so the screen above shows
// the high-contrast schemes' colours alone.)
TEST(LabelColours, HighContrastTakesTheSystemsOwnColours) {
    const COLORREF white = RGB(255, 255, 255);
    const COLORREF black = RGB(0, 0, 0);
    const auto& controls = form1Layout().controls;
    const ControlLayout& value = *std::find_if(controls.begin(), controls.end(),
                                               [](const auto& c) { return c.name == "Label21"; });
    ASSERT_EQ(value.colour, TextColour::Blue);
    ControlLayout link = value;
    link.link = true;
    ControlLayout caption = value;
    caption.colour = TextColour::Normal;
    struct Case {
        const char* name;
        const ControlLayout& label;
        COLORREF face;
        SystemColours system;
        COLORREF expected;
    };
    const Case cases[] = {
        {"value, white scheme", value, white, {black, RGB(0, 0, 159), true}, black},
        {"link, white scheme", link, white, {black, RGB(0, 0, 159), true}, RGB(0, 0, 159)},
        {"value, black scheme", value, black, {white, RGB(255, 255, 0), true}, white},
        {"link, black scheme", link, black, {white, RGB(255, 255, 0), true}, RGB(255, 255, 0)},
        {"link, unreadable link colour", link, black, {white, RGB(0, 0, 128), true}, white},
        {"caption, unreadable text colour", caption, black, {RGB(40, 40, 40), white, true}, white},
        {"value, light theme",
         value,
         RGB(240, 240, 240),
         {black, RGB(0, 102, 204), false},
         RGB(0, 0, 255)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(labelTextColour(c.label, c.face, c.system), c.expected) << c.name;
    }
}

// What a screen reader finds through Microsoft Active Accessibility: a value label is read-only
// text named by its caption, whose value is the fact, or "empty" when it is empty or all spaces;
// the caption itself is invisible, so that its words are heard once, with the value; a list is
// named by its heading, which is invisible too; the banner is named by its words, the chat label
// and the copy button by their texts; the hidden Command1 is invisible, so a screen reader passes
// it by.
TEST_F(Win32ToolkitTest, WhatAScreenReaderFinds) {
    toolkit_->createWindow(1, form1Layout());
    toolkit_->setCaption(1, "Label21", "x64-based PC");
    toolkit_->setCaption(1, "Label22", "");
    toolkit_->setCaption(1, "Label24", "   ");
    toolkit_->setCaption(1, "Label25", "Not Available");
    toolkit_->showWindow(1);
    HWND window = topLevel(kTitle);
    struct Row {
        const char* control;
        const wchar_t* name;
        const wchar_t* value;  // of read-only text; null for a control that is none
        long state = 0;        // states the control has, beside others
    };
    const Row rows[] = {
        {"Label1", L"Manufacturer", nullptr, STATE_SYSTEM_INVISIBLE},
        {"Label21", L"Manufacturer", L"x64-based PC", STATE_SYSTEM_FOCUSABLE},
        {"Label22", L"Model", L"empty"},
        {"Label24", L"Version", L"empty"},
        {"Label25", L"Identifying No", L"Not Available"},
        {"Label37", L"No Of Slots", L"empty"},
        {"Label18", L"Slots", nullptr, STATE_SYSTEM_INVISIBLE},
        {"slotsLst", L"Slots", nullptr, STATE_SYSTEM_FOCUSABLE},
        {"memoryLst", L"Memory Size", nullptr, STATE_SYSTEM_FOCUSABLE},
        {"Image1", L"Need Help? Chat Online", nullptr},
        {"Label39", L"Click Here to Chat with Our Customer Representative", nullptr,
         STATE_SYSTEM_FOCUSABLE},
        {"clipboardCmd", L"Copy System Info To Clipboard", nullptr, STATE_SYSTEM_FOCUSABLE},
        {"Command1", L"Command1", nullptr, STATE_SYSTEM_INVISIBLE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.control);
        Microsoft::WRL::ComPtr<IAccessible> object;
        ASSERT_HRESULT_SUCCEEDED(AccessibleObjectFromWindow(
            controlOf(window, form1Layout(), row.control), static_cast<DWORD>(OBJID_CLIENT),
            __uuidof(IAccessible), reinterpret_cast<void**>(object.GetAddressOf())));
        VARIANT self;
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        // A text property, empty when there is none.
        auto text = [&](HRESULT (STDMETHODCALLTYPE IAccessible::*property)(VARIANT, BSTR*)) {
            BSTR got = nullptr;
            const HRESULT result = (object.Get()->*property)(self, &got);
            std::wstring taken = SUCCEEDED(result) && got != nullptr ? got : L"";
            SysFreeString(got);
            return taken;
        };
        EXPECT_EQ(text(&IAccessible::get_accName), row.name);
        VARIANT role;
        VARIANT state;
        VariantInit(&role);
        VariantInit(&state);
        ASSERT_HRESULT_SUCCEEDED(object->get_accRole(self, &role));
        ASSERT_HRESULT_SUCCEEDED(object->get_accState(self, &state));
        EXPECT_EQ(state.lVal & row.state, row.state);
        if (row.value != nullptr) {
            EXPECT_EQ(text(&IAccessible::get_accValue), row.value);
            EXPECT_EQ(role.lVal, ROLE_SYSTEM_TEXT);
            EXPECT_EQ(state.lVal & STATE_SYSTEM_READONLY, STATE_SYSTEM_READONLY);
        }
    }

    // Walked object by object, as a screen reader reviews the window, each caption is heard once
    // for each fact it names, with the fact: the objects that are not invisible say it no more.
    std::map<std::wstring, int> heard;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        Microsoft::WRL::ComPtr<IAccessible> object;
        ASSERT_HRESULT_SUCCEEDED(AccessibleObjectFromWindow(
            child, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
            reinterpret_cast<void**>(object.GetAddressOf())));
        VARIANT self;
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        VARIANT state;
        VariantInit(&state);
        ASSERT_HRESULT_SUCCEEDED(object->get_accState(self, &state));
        BSTR name = nullptr;
        if ((state.lVal & STATE_SYSTEM_INVISIBLE) == 0 &&
            SUCCEEDED(object->get_accName(self, &name)) && name != nullptr) {
            ++heard[name];
        }
        SysFreeString(name);
    }
    std::map<std::wstring, int> facts;
    for (const ValueRow& row : kValueRows) ++facts[toUtf16(row.caption)];
    for (const char* heading : {"Slots", "Memory Size", "Memory Speed"}) ++facts[toUtf16(heading)];
    for (const auto& [caption, count] : facts) EXPECT_EQ(heard[caption], count) << toUtf8(caption);
}

TEST(ProgramStart, MissingProgramIsAFailure) {
    EXPECT_THROW(startProgram(R"("C:\No Such Folder\browser.exe" http://127.0.0.1/)"), Failure);
}

}  // namespace
}  // namespace win32
}  // namespace quarvel
