#pragma once

#include <QColor>

#include "forms/contrast.h"

namespace quarvel::qt {

// The contrast a colour of our own choosing reaches (level AAA): the smoothed edges of small text
// fall short of the colour's own contrast, but not by that much.
inline constexpr double kChosenContrast = 7.0;

// The colour itself where it keeps kReadableContrast against the background; otherwise its
// nearest shade toward white (on a dark background) or black (on a light one) that reaches
// kChosenContrast.
QColor readableOn(const QColor& colour, const QColor& background);

}  // namespace quarvel::qt
