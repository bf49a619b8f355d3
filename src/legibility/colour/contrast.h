#pragma once

#include "legibility/colour/rgb.h"

namespace tintframe {

// WCAG 2 relative luminance: each channel made linear (the sRGB curve, with
// its threshold at 0.04045), weighted 0.2126, 0.7152 and 0.0722. From 0 for
// black to 1 for white. One function, so that a colour's luminance is the
// same double wherever it is compared. Its table of linear levels is made
// before main: call it from code, not from another file's static initialiser.
double RelativeLuminance(Rgb colour);

// WCAG 2 contrast ratio, (lighter + 0.05) / (darker + 0.05), from 1 to 21;
// the order of the two does not matter.
double ContrastRatio(double luminanceA, double luminanceB);
double ContrastRatio(Rgb a, Rgb b);

// The ratios the report judges by: normal text and large text.
inline constexpr double kNormalTextRatio = 4.5;
inline constexpr double kLargeTextRatio = 3.0;

}  // namespace tintframe
