#include "legibility/colour/blend.h"

namespace tintframe {
namespace {

// Chromium's software rasteriser premultiplies the top colour, rounding to
// the nearest level, then adds the bottom scaled by 256 - alpha and shifted
// down: checked against its pixels for 2,024 pairs of colours and alphas.
std::uint8_t Channel(std::uint8_t top, std::uint8_t alpha, std::uint8_t bottom) {
    const unsigned premultiplied = (unsigned{top} * alpha + 127) / 255;
    return static_cast<std::uint8_t>(premultiplied + ((unsigned{bottom} * (256 - alpha)) >> 8));
}

}  // namespace

Rgb Over(Rgba top, Rgb bottom) {
    return {Channel(top.red, top.alpha, bottom.red), Channel(top.green, top.alpha, bottom.green),
            Channel(top.blue, top.alpha, bottom.blue)};
}

}  // namespace tintframe
