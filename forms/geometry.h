#pragma once

#include <vector>

#include "forms/layout.h"

namespace quarvel {

// Twips to pixels at the given dots per inch (1440 twips to an inch, so 15 to a pixel at 96), to
// the nearest pixel, halves away from zero.
int twipsToPixels(int twips, int dotsPerInch);

// A rectangle in twips to pixels. Its edges are converted, not its size, so controls that touch in
// twips touch on screen.
Bounds twipsToPixels(const Bounds& twips, int dotsPerInch);

// Where a control lies on screen, in pixels: from its window's client area, and from its holder's
// top-left corner for toolkits that nest controls in their frames. Both describe the same
// rectangle.
struct ControlPlace {
    Bounds inWindow;
    Bounds inHolder;
};

// The place of every control of the window at the given dots per inch, in the layout's order. A
// control's bounds are followed through its chain of frames to the window in twips, and only then
// turned into pixels. Throws Failure when a control's holder is not declared before it.
std::vector<ControlPlace> placeControls(const WindowLayout& layout, int dotsPerInch);

}  // namespace quarvel
