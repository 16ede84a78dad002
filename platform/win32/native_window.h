#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "forms/layout.h"
#include "forms/toolkit.h"
#include "platform/win32/embedded_browser.h"

namespace quarvel::win32 {

// One top-level window realised from its layout: a native window with a native control for each
// control of the layout, all placed at the window's DPI, and its timers running. It reports what
// the user does to the toolkit's events. An event may destroy the window, so nothing touches the
// object after reporting one.
class NativeWindow {
public:
    NativeWindow(WindowId id, const WindowLayout& layout, ToolkitEvents& events, HWND owner);
    ~NativeWindow();
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;

    WindowId id() const { return id_; }
    HWND handle() const { return window_; }
    const WindowLayout& layout() const { return layout_; }
    // Shows the window and gives the keyboard to its first control that takes it.
    void show();

    // The native control of a layout control; throws Failure for a name the layout lacks.
    HWND control(std::string_view name) const;
    EmbeddedBrowser& browser(std::string_view name) const;
    // The browser that holds this window (its own or one inside it), or null.
    EmbeddedBrowser* browserHolding(HWND window) const;
    // Presses the control that a key pressed on the window presses, if any, with the keyboard on
    // the focus window: Enter, Esc or Space. Reports whether one was; the report of its click may
    // have destroyed the window.
    bool press(WPARAM key, HWND focus);

private:
    struct Control {
        const ControlLayout* layout = nullptr;
        HWND handle = nullptr;
        std::unique_ptr<EmbeddedBrowser> browser;
        HBITMAP picture = nullptr;
        UINT_PTR timer = 0;
    };
    using FontKey = std::tuple<std::string_view, double, bool>;

    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void fitClientArea();
    void createControls();
    void stackControls();
    void cutOverlaps();
    void nameForScreenReaders();
    void placeControls();
    void setFont(const Control& control, HFONT font, BOOL redraw);
    HFONT font(const Font& font);
    void release();
    void releaseFonts();
    const Control* find(HWND handle) const;
    const Control& find(std::string_view name) const;

    WindowId id_;
    const WindowLayout& layout_;
    ToolkitEvents& events_;
    HWND window_ = nullptr;
    int dpi_ = 96;
    std::vector<Control> controls_;
    std::map<FontKey, HFONT> fonts_;
    HWND lastFocus_ = nullptr;  // the control that had the keyboard when the window was left
};

}  // namespace quarvel::win32
