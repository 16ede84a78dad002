#pragma once

namespace quarvel::qt {

// Qt WebEngine draws the page in a hidden Qt Quick window of its own, which assistive technology
// would otherwise list beside the program's windows as an empty frame named "Offscreen". This
// keeps every such window out of the windows the program shows it.
void hideOffscreenWindowsFromAssistiveTechnology();

}  // namespace quarvel::qt
