#pragma once

#include <span>
#include <string_view>

namespace quarvel {

// Window layouts are data: every position and size is in twips (1/1440 inch; 15 twips to a pixel
// at 96 dots per inch), and a backend realises them with its own native windows and controls.

enum class ControlKind {
    Label,          // caption text; click
    ListBox,        // rows of text, one selected; click when the user selects a row
    CommandButton,  // caption; click
    TextBox,        // multi-line, read-only, with a vertical scroll bar
    Frame,          // group box around its controls, with an optional caption
    Image,          // shows a named picture; click
    Timer,          // invisible; ticks every intervalMs while its window is loaded
    WebBrowser,     // shows the page of the address it is sent to
};

struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Bounds&) const = default;
};

struct Font {
    std::string_view face = "MS Sans Serif";
    double points = 8.25;
    bool bold = false;
};

enum class TextColour { Normal, Blue };

enum class MousePointer { Normal, PointingHand };

// The keyboard role of a command button in its window: Enter presses the default button, Esc the
// cancel button.
enum class ButtonRole { Normal, Default, Cancel };

struct ControlLayout {
    std::string_view name;
    ControlKind kind = ControlKind::Label;
    // The frame that holds the control (declared before it); empty for the window itself. The
    // bounds are relative to the holder's top-left corner.
    std::string_view container;
    Bounds bounds;
    std::string_view caption;
    Font font;
    TextColour colour = TextColour::Normal;
    MousePointer pointer = MousePointer::Normal;
    bool visible = true;
    ButtonRole role = ButtonRole::Normal;
    int intervalMs = 0;        // Timer
    std::string_view picture;  // Image: the name of the artwork, "banner"

    // For the keyboard and assistive technology. None of these changes what the control looks like
    // until it has the keyboard focus. Controls take the focus (takesFocus) in the order of the
    // layout, which is the windows' reading order.
    //
    // The label, frame or heading whose caption names this control (a value label by its caption,
    // a list box by its heading).
    std::string_view labelledBy;
    // The name of a control that has no caption of its own to be named by.
    std::string_view accessibleName;
    // Label: a stop of the Tab key, whose text can be read and selected from the keyboard.
    bool tabStop = false;
    // Label or image: a link. Enter or Space on it, or an assistive technology's action, clicks it.
    bool link = false;
};

// Whether the control is a stop of the Tab key: list boxes, visible command buttons, the text box
// and the web browser are; labels only when marked a Tab stop.
constexpr bool takesFocus(const ControlLayout& control) {
    switch (control.kind) {
        case ControlKind::ListBox:
        case ControlKind::TextBox:
        case ControlKind::WebBrowser:
            return true;
        case ControlKind::CommandButton:
            return control.visible;
        case ControlKind::Label:
            return control.tabStop;
        default:
            return false;
    }
}

enum class Border {
    FixedSingle,  // a thin, fixed border
    FixedDialog,  // a dialog's fixed border
};

struct WindowLayout {
    std::string_view name;
    std::string_view caption;
    Border border = Border::FixedSingle;
    bool titleBar = true;  // false: neither caption nor control box, so no title bar at all
    bool minimizeButton = false;
    bool maximizeButton = false;
    bool inTaskBar = true;
    bool centred = false;  // on the screen; otherwise at position
    int left = 0;          // from the screen's top-left corner
    int top = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    bool keyPreview = false;  // key presses reach the window before its controls
    std::span<const ControlLayout> controls;
};

}  // namespace quarvel
