#include "legibility/page_walk/backing.h"

#include <cmath>

#include "legibility/colour/blend.h"

namespace tintframe {
namespace {

std::uint8_t Channel(double value) {
    return static_cast<std::uint8_t>(std::lround(std::fmin(std::fmax(value, 0.0), 255.0)));
}

// Source-over of two translucent colours, straight alpha.
Rgba Compose(Rgba top, Rgba bottom) {
    const double ta = top.alpha / 255.0;
    const double ba = bottom.alpha / 255.0;
    const double a = ta + ba * (1 - ta);
    if (a <= 0) return {0, 0, 0, 0};
    const auto mix = [&](std::uint8_t t, std::uint8_t b) {
        return Channel((t * ta + b * ba * (1 - ta)) / a);
    };
    return {mix(top.red, bottom.red), mix(top.green, bottom.green), mix(top.blue, bottom.blue),
            Channel(a * 255)};
}

}  // namespace

Backing PaintColour(const Backing& below, Rgba colour) {
    if (colour.alpha == 0) return below;
    if (colour.Opaque()) return {Backing::Kind::kOpaque, colour};
    switch (below.kind) {
        case Backing::Kind::kOpaque:
            return {Backing::Kind::kOpaque, Opaque(Over(colour, below.colour.Channels()))};
        case Backing::Kind::kImage: return {Backing::Kind::kTranslucentOverImage, colour};
        case Backing::Kind::kTranslucentOverImage:
            return {Backing::Kind::kTranslucentOverImage, Compose(colour, below.colour)};
        case Backing::Kind::kUnmeasured: return below;
    }
    return below;
}

}  // namespace tintframe
