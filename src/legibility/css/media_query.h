#pragma once

#include "legibility/css/style_sheet.h"
#include "legibility/css/syntax_parser.h"

namespace tintframe::css {

// Whether a media query list (Media Queries 4) holds for a screen of the
// context's size, as headless Chromium at 1x answers it: light colour
// scheme, no pointer and no hover, 8 bits a colour, sRGB, 1dppx, a
// landscape or portrait viewport as its size says, scripting enabled.
//
// Each query of the comma list is parsed on its own; one that does not
// parse is "not all". An unknown feature or a value a feature does not take
// is "unknown", which the logic of "and", "or" and "not" carries and which
// counts as false at the end. An empty list holds.
bool MediaQueryListMatches(const SyntaxParser& syntax, TokenRange range, const MediaContext& media);

}  // namespace tintframe::css
