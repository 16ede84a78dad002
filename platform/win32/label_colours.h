#pragma once

#include <windows.h>

#include "forms/contrast.h"
#include "forms/layout.h"

namespace quarvel::win32 {

// WCAG 2.1's contrast ratio of two colours: from 1 (the same) to 21 (black and white).
double contrastRatio(COLORREF first, COLORREF second);

// The system's colours a label's text may be drawn in, and whether the user asked for high
// contrast.
struct SystemColours {
    COLORREF buttonText;  // COLOR_BTNTEXT
    COLORREF hotLight;    // COLOR_HOTLIGHT, the colour of links
    bool highContrast;    // SPI_GETHIGHCONTRAST
};
SystemColours currentSystemColours();

// The colour of a label's text on the window's face: its own blue where that reads, otherwise the
// system's colour for links or text, the first of them that keeps a contrast of 4.5:1 against the
// face (under high contrast, the system's colours only); failing all, black or white.
COLORREF labelTextColour(const ControlLayout& label, COLORREF face, const SystemColours& system);
// The colour of plain text on the face, as a caption's.
COLORREF plainTextColour(COLORREF face, const SystemColours& system);

}  // namespace quarvel::win32
