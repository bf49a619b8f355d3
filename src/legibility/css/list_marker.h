#pragma once

#include <optional>
#include <string_view>

#include "legibility/css/computed_style.h"

// The counter styles a list marker is drawn in, as far as the first
// marker's text.
namespace tintframe::css {

// The predefined counter style of this name (ASCII case-blind), none for
// another name, which draws as decimal where no rule defines it.
std::optional<ListStyleType> PredefinedCounterStyle(std::string_view name);

// The text Chromium draws for a list's first marker in a counter style,
// its suffix included; empty for none and for a string.
std::u32string_view FirstMarkerText(ListStyleType type);

}  // namespace tintframe::css
