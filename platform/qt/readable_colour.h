#pragma once

#include <QColor>

namespace quarvel::qt {

// The contrast that WCAG 2.1 asks of text against its background (level AA).
inline constexpr double kReadableContrast = 4.5;
// The contrast a colour of our own choosing reaches (level AAA): the smoothed edges of small text
// fall short of the colour's own contrast, but not by that much.
inline constexpr double kChosenContrast = 7.0;

// WCAG 2.1's contrast ratio of two colours: 1 for the same colour, 21 for black on white.
double contrastRatio(const QColor& a, const QColor& b);

// The colour itself where it keeps kReadableContrast against the background; otherwise its
// nearest shade toward white (on a dark background) or black (on a light one) that reaches
// kChosenContrast.
QColor readableOn(const QColor& colour, const QColor& background);

}  // namespace quarvel::qt
