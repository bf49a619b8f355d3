#pragma once

#include <array>
#include <cstdint>

#include "legibility/colour/rgba.h"

namespace tintframe::colour {

// The colour spaces of CSS Color 4 (and display-p3-linear, which Chromium
// also takes).
enum class Space : std::uint8_t {
    kSrgb,
    kSrgbLinear,
    kDisplayP3,
    kDisplayP3Linear,
    kA98Rgb,
    kProPhotoRgb,
    kRec2020,
    kXyzD50,
    kXyzD65,
    kLab,
    kLch,
    kOklab,
    kOklch,
    kHsl,
    kHwb,
};

// Which channel is the hue: 0 for hsl and hwb, 2 for lch and oklch; -1 for
// the spaces that have none.
int HueIndex(Space space);

inline constexpr std::uint8_t kAlphaMissing = 1 << 3;

// A colour as CSS Color 4 holds it until it is painted. Channels are in the
// space's own units, as the relative colour syntax names them: the RGB and
// XYZ spaces 0 to 1; hsl and hwb a hue in degrees, then 0 to 100; lab and
// lch L 0 to 100; oklab and oklch L 0 to 1. Nothing is clamped to a gamut.
// `missing` has bit i set when channel i is "none", and kAlphaMissing for
// the alpha.
struct Colour {
    Space space = Space::kSrgb;
    std::array<double, 3> channels{};
    double alpha = 1;
    std::uint8_t missing = 0;

    bool Missing(int channel) const { return (missing >> channel & 1) != 0; }
};

// An 8-bit sRGB colour as a CSS colour.
Colour FromRgba(Rgba colour);

// The same colour in another space, missing channels taken as zero. A hue
// that the colour hardly has (a grey's) comes out missing, as CSS Color 4
// makes a powerless hue when it converts, though its value is kept for the
// relative colour syntax, which reads it; the alpha is kept as it is.
Colour Convert(const Colour& colour, Space to);

// The colour's sRGB channels, 0 to 1 within the gamut and past it outside.
std::array<double, 3> ToSrgb(const Colour& colour);

// The colour as Chromium paints it on an sRGB page: each channel clipped to
// sRGB's range on its own (no gamut mapping), then rounded to the nearest of
// 256 steps, as is the alpha. A missing channel or alpha is zero.
Rgba Painted(const Colour& colour);

// WCAG 2 relative luminance of the colour's sRGB channels, each clipped to
// range first; the alpha plays no part.
double Luminance(const Colour& colour);

}  // namespace tintframe::colour
