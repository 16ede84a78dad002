/*
 * Converts layout twips to screen pixels and places every control. Each control's bounds are added
 * to its holder's window-relative twips, so a chain of frames is summed exactly before any
 * rounding, and each rectangle is then rounded by its edges. placeControls walks the layout in
 * order and keeps parallel vectors of window twips and results, indexed like the controls. That is
 * why a holder must appear earlier than the controls it holds.
 */
#include "forms/geometry.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "inventory/failure.h"

namespace quarvel {
namespace {

constexpr std::int64_t kTwipsPerInch = 1440;

}  // namespace

int twipsToPixels(int twips, int dotsPerInch) {
    // The 64-bit product cannot overflow. For example, 1000 twips at 96 dpi gives 96000 + 720 =
    // 96720, and 96720 / 1440 = 67 (66.67 exactly). For -1000, -96720 / 1440 truncates to -67.
    const std::int64_t scaled = std::int64_t{twips} * dotsPerInch;
    const std::int64_t half = scaled < 0 ? -kTwipsPerInch / 2 : kTwipsPerInch / 2;
    return static_cast<int>((scaled + half) / kTwipsPerInch);
}

Bounds twipsToPixels(const Bounds& twips, int dotsPerInch) {
    const int left = twipsToPixels(twips.left, dotsPerInch);
    const int top = twipsToPixels(twips.top, dotsPerInch);
    // The size is the difference of rounded edges. At 96 dpi, left 15 and width 15 give edges 1
    // and 2, so a width of 1; left 10 and width 10 give edges 1 and 1, so a width of 0.
    return {left, top, twipsToPixels(twips.left + twips.width, dotsPerInch) - left,
            twipsToPixels(twips.top + twips.height, dotsPerInch) - top};
}

std::vector<ControlPlace> placeControls(const WindowLayout& layout, int dotsPerInch) {
    const auto& controls = layout.controls;
    std::vector<Bounds> inWindowTwips;
    std::vector<ControlPlace> places;
    places.reserve(controls.size());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const ControlLayout& control = controls[i];
        Bounds twips = control.bounds;
        Bounds holder;  // the window's client area, in pixels from itself
        if (!control.container.empty()) {
            // Only controls before this one are searched, and the first earlier control with the
            // container's name is the holder.
            const auto declared = controls.begin() + static_cast<std::ptrdiff_t>(i);
            const auto found =
                std::find_if(controls.begin(), declared,
                             [&](const ControlLayout& c) { return c.name == control.container; });
            if (found == declared) {
                throw Failure("The frame " + std::string(control.container) +
                              " is not declared before " + std::string(control.name));
            }
            const auto at = static_cast<std::size_t>(found - controls.begin());
            // inWindowTwips[at] already includes all of the holder's own holders, so adding its
            // left and top reaches the window.
            twips.left += inWindowTwips[at].left;
            twips.top += inWindowTwips[at].top;
            // For a control held by the window, holder stays all zeros, so inHolder equals
            // inWindow.
            holder = places[at].inWindow;
        }
        inWindowTwips.push_back(twips);
        const Bounds inWindow = twipsToPixels(twips, dotsPerInch);
        // inHolder is taken from pixels that are already rounded, so the two rectangles differ by
        // exactly the holder's pixel corner.
        places.push_back({inWindow,
                          {inWindow.left - holder.left, inWindow.top - holder.top, inWindow.width,
                           inWindow.height}});
    }
    return places;
}

}  // namespace quarvel
