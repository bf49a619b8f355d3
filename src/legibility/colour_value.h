#pragma once

#include <optional>
#include <string_view>

#include "legibility/colour/rgb.h"

namespace tintframe {

// The colour of FONT COLOR=… or BODY TEXT=…: a colour name, "#RRGGBB",
// "RRGGBB" or "#RGB", ignoring case and surrounding spaces. Browsers turn
// almost any word into some colour there; anything else is none here, since
// we would only be guessing which.
std::optional<Rgb> AttributeColour(std::string_view value);

// The colour of a CSS `color:` value: a colour name, #RGB, #RRGGBB, #RGBA,
// #RRGGBBAA, or rgb()/rgba() with numbers or percentages, commas or spaces,
// clamped to range. A colour that is not fully opaque is none: its look
// depends on what lies behind each letter, so it has no single contrast.
std::optional<Rgb> CssColour(std::string_view value);

}  // namespace tintframe
