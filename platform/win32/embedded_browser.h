#pragma once

#include <exdisp.h>
#include <ocidl.h>
#include <ole2.h>
#include <windows.h>
#include <wrl/client.h>

#include <string>

namespace quarvel::win32 {

class BrowserSite;
class BrowserEvents;

// The WebBrowser ActiveX control, hosted in place inside a child window of its own. Needs OLE
// initialised on the calling thread (OleInitialize). navigate returns at once; the control loads
// and shows the page by itself while the message loop runs.
//
// The page takes part in the window's keyboard: Tab from the control before it moves into the page,
// the page's own keys reach the control through its active object, and a Tab the page does not take
// moves on to the window's next control. While the page has the keyboard a focus cue runs round it.
//
// A page that cannot be loaded (no connection, an error from the server) is not shown: the page
// area says so in the program's own words instead.
class EmbeddedBrowser {
public:
    EmbeddedBrowser(HWND parent, const RECT& bounds);
    ~EmbeddedBrowser();
    EmbeddedBrowser(const EmbeddedBrowser&) = delete;
    EmbeddedBrowser& operator=(const EmbeddedBrowser&) = delete;

    void navigate(const std::string& url);
    HWND window() const { return window_; }
    // Whether the window is the browser's own or one of the control's inside it.
    bool holds(HWND window) const;
    // A keyboard message for one of the browser's windows, offered to the page before anything
    // else sees it. Returns whether it was handled; one that was not goes to its window as usual.
    bool handleKey(MSG& message);
    // The container's site, as the control sees it.
    IOleClientSite* site() const;
    // The page could not be loaded: its area shows the program's message in its place.
    void showFailure();
    // The focus moved: the focus cue comes or goes with the keyboard in the page.
    void followFocus();

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void activateUi();
    void leave(bool backwards);
    void closeControl();
    void placeMessage();
    void paintCue(HDC dc) const;

    HWND window_ = nullptr;
    bool focused_ = false;
    Microsoft::WRL::ComPtr<IOleObject> control_;
    Microsoft::WRL::ComPtr<BrowserSite> site_;
    Microsoft::WRL::ComPtr<IWebBrowser2> browser_;
    Microsoft::WRL::ComPtr<BrowserEvents> events_;
    Microsoft::WRL::ComPtr<IConnectionPoint> eventSource_;
    DWORD eventCookie_ = 0;
    HWND messageTitle_ = nullptr;
    HWND messageText_ = nullptr;
    HFONT titleFont_ = nullptr;
    HFONT textFont_ = nullptr;
};

}  // namespace quarvel::win32
