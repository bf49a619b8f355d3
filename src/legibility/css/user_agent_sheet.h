#pragma once

#include <string_view>

namespace tintframe::css {

// The browser's own style sheet, as far as it decides text colour, backing,
// visibility and size: what Chromium gives these elements before any page
// style.
std::string_view UserAgentStyleSheet();

// What the browser adds in quirks mode (a page without DOCTYPE).
std::string_view QuirksUserAgentStyleSheet();

}  // namespace tintframe::css
