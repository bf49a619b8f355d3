#pragma once

#include <array>

#include "legibility/colour/rgb.h"

namespace tintframe {

// A colour a suggestion may choose, and how far it looks from the user's.
struct HueCandidate {
    Rgb colour;
    double distance = 0;  // Euclidean, in Oklab
};

// The colours a suggestion chooses from: the text's hue and chroma in Oklch
// at every lightness step from black to white, with the chroma cut only as
// far as sRGB requires, rounded to 8-bit sRGB; and last the text's own
// colour, which rounding may keep off the line. A grey keeps to the greys.
inline constexpr int kLightnessSteps = 1000;
using HueLine = std::array<HueCandidate, kLightnessSteps + 2>;
HueLine ColoursOfHue(Rgb text);

}  // namespace tintframe
