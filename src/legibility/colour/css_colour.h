#pragma once

#include <optional>
#include <string_view>

#include "legibility/colour/rgba.h"

namespace tintframe {

// What a colour value can refer to besides itself.
struct ColourContext {
    // What `currentColor` is where the value stands: the inherited colour
    // for `color` itself, the element's own colour for other properties.
    Rgba currentColour{0, 0, 0, 255};
    // Quirks mode accepts a hex colour without its "#" ("ff0000", "123").
    // Chromium does so for color, background-color, border-color and the
    // border-*-color longhands only: not for background, border,
    // outline-color, text-decoration-color or any other property.
    bool quirksMode = false;
};

// The colour a CSS colour value gives, as the browser paints it: 8-bit sRGB
// with 8-bit alpha, a colour outside sRGB brought into it as the browser
// draws it. Every syntax of CSS Color 4 and color-mix(); named and system
// colours; `transparent`; `currentColor`. `value` is CSS text as the cascade
// hands it over: comments removed, var() already replaced, no !important;
// white space around it is allowed. None when it is not a valid colour.
std::optional<Rgba> ParseCssColour(std::string_view value, const ColourContext& context = {});

}  // namespace tintframe
