/*
 * Turns layout settings into the native window classes and style bits used to create top-level
 * windows and their controls. topLevelStyles begins with a bare popup and adds frame, caption and
 * buttons as the layout asks. controlClass picks one native class per control kind and adds that
 * kind's style bits on top of the child and visibility bits that every control shares.
 */
#include "platform/win32/window_styles.h"

namespace quarvel::win32 {

WindowStyles topLevelStyles(const WindowLayout& layout) {
    WindowStyles styles;
    styles.style = WS_POPUP;
    // WS_EX_CONTROLPARENT lets IsDialogMessageW move the focus into and between the child
    // controls.
    styles.exStyle = WS_EX_CONTROLPARENT;
    if (layout.titleBar) styles.style |= WS_CAPTION | WS_SYSMENU;
    if (layout.minimizeButton) styles.style |= WS_MINIMIZEBOX;
    if (layout.maximizeButton) styles.style |= WS_MAXIMIZEBOX;
    // Only FixedDialog gets the dialog frame; every other border becomes a thin line.
    if (layout.border == Border::FixedDialog) {
        styles.style |= WS_DLGFRAME;
        styles.exStyle |= WS_EX_DLGMODALFRAME;
    } else {
        styles.style |= WS_BORDER;
    }
    // WS_EX_APPWINDOW places the window on the task bar even though it is owned.
    if (layout.inTaskBar) styles.exStyle |= WS_EX_APPWINDOW;
    return styles;
}

ControlClass controlClass(const ControlLayout& control) {
    ControlClass native;
    DWORD& style = native.styles.style;
    DWORD& exStyle = native.styles.exStyle;
    // WS_CLIPSIBLINGS keeps overlapping siblings, such as controls inside a frame, from painting
    // over each other.
    style = WS_CHILD | WS_CLIPSIBLINGS;
    if (control.visible) style |= WS_VISIBLE;
    switch (control.kind) {
        case ControlKind::Label:
            if (control.tabStop && !control.link) {
                // Text the keyboard can reach, read and select: a read-only edit control without a
                // border, which looks like a label until it has the focus.
                native.className = L"EDIT";
                style |= ES_LEFT | ES_READONLY | WS_TABSTOP;
                break;
            }
            native.className = L"STATIC";
            // SS_NOPREFIX shows an ampersand as it is, and SS_NOTIFY makes the label report
            // clicks.
            style |= SS_LEFT | SS_NOPREFIX | SS_NOTIFY;
            if (control.tabStop) style |= WS_TABSTOP;
            break;
        case ControlKind::ListBox:
            native.className = L"LISTBOX";
            // LBS_NOINTEGRALHEIGHT keeps the layout's height instead of rounding it to whole rows.
            style |= LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP;
            exStyle |= WS_EX_CLIENTEDGE;
            break;
        case ControlKind::CommandButton:
            native.className = L"BUTTON";
            style |= (control.role == ButtonRole::Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) |
                     WS_TABSTOP;
            break;
        case ControlKind::TextBox:
            native.className = L"EDIT";
            style |= ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP;
            exStyle |= WS_EX_CLIENTEDGE;
            break;
        case ControlKind::Frame:
            native.className = L"BUTTON";
            // A group box has no WS_TABSTOP, so Tab passes over it.
            style |= BS_GROUPBOX;
            break;
        case ControlKind::Image:
            native.className = L"STATIC";
            // SS_REALSIZECONTROL scales the bitmap to the control's size instead of resizing the
            // control to fit the bitmap.
            style |= SS_BITMAP | SS_REALSIZECONTROL | SS_NOTIFY;
            break;
        case ControlKind::Timer:
        // className stays null for these kinds.
        case ControlKind::WebBrowser:  // hosted by EmbeddedBrowser in a window of its own
            break;
    }
    return native;
}

}  // namespace quarvel::win32
