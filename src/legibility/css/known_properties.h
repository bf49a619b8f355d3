#pragma once

#include <string_view>

namespace tintframe::css {

// Whether Chromium knows a property of this (lower-case) name, as @supports
// asks.
bool IsKnownProperty(std::string_view lowerName);

}  // namespace tintframe::css
