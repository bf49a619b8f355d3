#pragma once

#include "legibility/css/selector_parser.h"
#include "legibility/css/syntax_parser.h"

namespace tintframe::css {

// Whether an @supports condition (CSS Conditional 3 and 4) holds: a
// declaration when Chromium knows its property (its value is not judged;
// a custom property always), selector() when the selector parses, font-
// format() for the formats Chromium reads. Anything else in parentheses, or
// another function, is false. A prelude that does not parse makes the rule
// invalid: false too.
bool SupportsConditionMatches(const SyntaxParser& syntax, TokenRange range,
                              const Namespaces& namespaces);

}  // namespace tintframe::css
