/*
 * Computes the contrast ratio of two sRGB colours by linearising each channel, weighting the
 * channels into a relative luminance, and dividing the lighter luminance plus 0.05 by the darker
 * plus 0.05.
 */
#include "forms/contrast.h"

#include <algorithm>
#include <cmath>

namespace quarvel {
namespace {

// Undoes the sRGB curve: at or below 0.04045 it is a straight line, above it a power of 2.4.
double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const ScreenColour& colour) {
    return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) +
           0.0722 * linear(colour.blue);
}

}  // namespace

double contrastRatio(const ScreenColour& a, const ScreenColour& b) {
    const double first = luminance(a);
    const double second = luminance(b);
    // Taking max over min makes the result at least 1, whichever argument is the lighter one.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

}  // namespace quarvel
