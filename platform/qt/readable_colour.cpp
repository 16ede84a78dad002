#include "platform/qt/readable_colour.h"

#include <algorithm>
#include <cmath>

namespace quarvel::qt {
namespace {

double channel(double value) {
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) +
           0.0722 * channel(rgb.blueF());
}

QColor mix(const QColor& from, const QColor& to, double share) {
    auto at = [share](double a, double b) { return a + (b - a) * share; };
    return QColor::fromRgbF(static_cast<float>(at(from.redF(), to.redF())),
                            static_cast<float>(at(from.greenF(), to.greenF())),
                            static_cast<float>(at(from.blueF(), to.blueF())));
}

}  // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor readableOn(const QColor& colour, const QColor& background) {
    if (contrastRatio(colour, background) >= kReadableContrast) return colour;
    const QColor white(255, 255, 255);
    const QColor black(0, 0, 0);
    const QColor& toward =
        contrastRatio(white, background) >= contrastRatio(black, background) ? white : black;
    constexpr int kSteps = 100;
    for (int step = 1; step < kSteps; ++step) {
        QColor shade = mix(colour.toRgb(), toward, static_cast<double>(step) / kSteps).toRgb();
        shade = QColor(shade.red(), shade.green(), shade.blue());  // as the screen shows it
        if (contrastRatio(shade, background) >= kChosenContrast) return shade;
    }
    return toward;
}

}  // namespace quarvel::qt
