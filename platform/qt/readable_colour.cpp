/*
 * Picks a text colour readable on a background: the colour itself when its contrast already
 * suffices, otherwise a blend toward white or black in hundredth steps until it reaches
 * kChosenContrast.
 */
#include "platform/qt/readable_colour.h"

namespace quarvel::qt {
namespace {

double contrastRatio(const QColor& a, const QColor& b) {
    auto screen = [](const QColor& colour) {
        const QColor rgb = colour.toRgb();
        return ScreenColour{rgb.redF(), rgb.greenF(), rgb.blueF()};
    };
    return quarvel::contrastRatio(screen(a), screen(b));
}

// Blends each channel in a straight line: share 0.25 from red 0.2 to 1.0 gives 0.4.
QColor mix(const QColor& from, const QColor& to, double share) {
    auto at = [share](double a, double b) { return a + (b - a) * share; };
    return QColor::fromRgbF(static_cast<float>(at(from.redF(), to.redF())),
                            static_cast<float>(at(from.greenF(), to.greenF())),
                            static_cast<float>(at(from.blueF(), to.blueF())));
}

}  // namespace

QColor readableOn(const QColor& colour, const QColor& background) {
    if (contrastRatio(colour, background) >= kReadableContrast) return colour;
    const QColor white(255, 255, 255);
    const QColor black(0, 0, 0);
    // Whichever of white and black stands out more on the background; a tie goes to white.
    const QColor& toward =
        contrastRatio(white, background) >= contrastRatio(black, background) ? white : black;
    constexpr int kSteps = 100;
    for (int step = 1; step < kSteps; ++step) {
        QColor shade = mix(colour.toRgb(), toward, static_cast<double>(step) / kSteps).toRgb();
        // Rounded to 8 bits a channel, so the contrast tested is the one displayed.
        shade = QColor(shade.red(), shade.green(), shade.blue());  // as the screen shows it
        if (contrastRatio(shade, background) >= kChosenContrast) return shade;
    }
    // Reached only when no step from 1 to 99 reaches kChosenContrast.
    return toward;
}

}  // namespace quarvel::qt
