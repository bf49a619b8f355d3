#pragma once

#include <optional>
#include <string_view>

#include "legibility/colour/rgb.h"
#include "text/code_page.h"

namespace tintframe {

// The colour of a presentational attribute such as FONT COLOR, BODY TEXT or
// BGCOLOR, by the HTML Standard's rules for parsing a legacy colour value:
// almost any text gives some colour ("sky blue" is #00B0E0). None for an
// empty value or "transparent". `value` is the attribute's decoded value,
// bytes in the ANSI code page: a double-byte character is one character.
std::optional<Rgb> ParseLegacyColour(std::string_view value, const CodePage& codePage);

}  // namespace tintframe
