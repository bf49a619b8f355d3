#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "legibility/colour/rgb.h"

namespace tintframe {

struct NamedColour {
    std::string_view name;  // lower case
    Rgb colour;
};

// The 148 named colours of CSS Color 4 (HTML 4's sixteen among them), in
// alphabetical order. Browsers take the same names in FONT COLOR and BODY TEXT.
std::span<const NamedColour> NamedColours();

// The colour a name stands for, ignoring ASCII case; none for any other word.
std::optional<Rgb> ColourNamed(std::string_view name);

}  // namespace tintframe
