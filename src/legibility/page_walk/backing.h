#pragma once

#include <cstdint>

#include "legibility/colour/rgba.h"

namespace tintframe {

// What lies behind a text as the browser draws it: the nearest backing up
// the tree.
struct Backing {
    enum class Kind : std::uint8_t {
        kImage,                 // the page's image (the default)
        kTranslucentOverImage,  // `colour`, not opaque, laid over the image
        kOpaque,                // `colour`, opaque: the image does not show
        kUnmeasured,            // a background image or gradient of the element's own
    };
    Kind kind = Kind::kImage;
    Rgba colour;

    friend bool operator==(const Backing&, const Backing&) = default;
};

// What lies behind an element's content once its background colour is
// painted over `below`: an opaque colour covers everything; a translucent one
// blends with an opaque colour under it, or stays translucent over the image
// (composited with translucent colours between); nothing changes what is
// behind a background image that cannot be measured unless it covers it.
Backing PaintColour(const Backing& below, Rgba colour);

// `colour` as drawn at `opacity`, the product of an element's and its
// ancestors' opacity: its alpha scaled.
// Inline: asked of every text and background the walk draws.
inline Rgba WithOpacity(Rgba colour, float opacity) {
    if (opacity < 1) {
        colour.alpha = static_cast<std::uint8_t>(colour.alpha * opacity + 0.5f);
    }
    return colour;
}

}  // namespace tintframe
