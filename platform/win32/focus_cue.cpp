#include "platform/win32/focus_cue.h"

#include <commctrl.h>

#include <string>

#include "platform/win32/label_colours.h"

namespace quarvel::win32 {
namespace {

constexpr UINT_PTR kSubclass = 1;

// The rectangle around the text as the static control lays it out, inside the control.
RECT textArea(HWND label, HDC dc) {
    RECT client;
    GetClientRect(label, &client);
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(label)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(label, text.data(), static_cast<int>(text.size()))));
    auto font = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));
    HGDIOBJ previous = SelectObject(dc, font);
    RECT area = client;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area,
              DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_CALCRECT);
    SelectObject(dc, previous);
    InflateRect(&area, 1, 1);
    IntersectRect(&area, &area, &client);
    return area;
}

// A frame of every other pixel, as DrawFocusRect draws it by inverting them, but in a colour that
// reads on the face whatever the theme: the face inverted where that reads (there, exactly what
// DrawFocusRect draws), otherwise the colour of plain text. (Inverted, a middle grey stays grey.)
void drawDottedFrame(HDC dc, const RECT& area) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF inverted = face ^ RGB(255, 255, 255);
    const COLORREF colour = contrastRatio(inverted, face) >= kReadableContrast
                                ? inverted
                                : plainTextColour(face, currentSystemColours());
    const LOGBRUSH brush{BS_SOLID, colour, 0};
    HPEN pen = ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &brush, 0, nullptr);
    HGDIOBJ previousPen = SelectObject(dc, pen);
    HGDIOBJ previousBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, area.left, area.top, area.right, area.bottom);
    SelectObject(dc, previousBrush);
    SelectObject(dc, previousPen);
    DeleteObject(pen);
}

void paint(HWND label, HDC dc) {
    DefSubclassProc(label, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    const auto uiState = static_cast<UINT>(SendMessageW(label, WM_QUERYUISTATE, 0, 0));
    if (GetFocus() == label && (uiState & UISF_HIDEFOCUS) == 0) {
        drawDottedFrame(dc, textArea(label, dc));
    }
}

LRESULT CALLBACK procedure(HWND label, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paintStruct;
            HDC dc = BeginPaint(label, &paintStruct);
            paint(label, dc);
            EndPaint(label, &paintStruct);
            return 0;
        }
        case WM_PRINTCLIENT:
            paint(label, reinterpret_cast<HDC>(wParam));
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_UPDATEUISTATE:
            InvalidateRect(label, nullptr, TRUE);
            break;
        case WM_NCDESTROY:
            RemoveWindowSubclass(label, procedure, kSubclass);
            break;
        default:
            break;
    }
    return DefSubclassProc(label, message, wParam, lParam);
}

}  // namespace

void drawFocusCue(HWND label) {
    SetWindowSubclass(label, procedure, kSubclass, 0);
}

}  // namespace quarvel::win32
