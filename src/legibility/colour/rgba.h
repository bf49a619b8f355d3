#pragma once

#include <cstdint>

#include "legibility/colour/rgb.h"

namespace tintframe {

// A colour as the browser paints it: 8-bit sRGB channels and 8-bit alpha
// (255 is opaque), straight, not premultiplied.
struct Rgba {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;

    friend bool operator==(const Rgba&, const Rgba&) = default;

    constexpr bool Opaque() const { return alpha == 255; }
    constexpr Rgb Channels() const { return {red, green, blue}; }
};

constexpr Rgba Opaque(Rgb colour) {
    return {colour.red, colour.green, colour.blue, 255};
}

}  // namespace tintframe
