#pragma once

namespace quarvel {

// A colour as the screen shows it: its sRGB red, green and blue, each from 0 to 1.
struct ScreenColour {
    double red;
    double green;
    double blue;
};

// The contrast WCAG 2.1 asks of text of the windows' sizes against its background (level AA).
inline constexpr double kReadableContrast = 4.5;

// WCAG 2.1's contrast ratio of two colours: 1 for the same colour, 21 for black on white.
double contrastRatio(const ScreenColour& a, const ScreenColour& b);

}  // namespace quarvel
