#pragma once

#include <string_view>

#include "legibility/css/selector.h"

// The pseudo-class and pseudo-element names Chromium accepts in a page's
// style sheets, lower-case. A name not here makes a selector invalid.
namespace tintframe::css {

// A pseudo-class without arguments, and what it tests.
bool FindPseudoClass(std::string_view name, PseudoClass& out);

// The pseudo-elements that may also be written with one colon.
bool IsLegacyPseudoElement(std::string_view name);

// A pseudo-element; `function` when it takes arguments.
bool IsPseudoElementName(std::string_view name, bool function);

// What Chromium lets follow a pseudo-element in the same compound.
bool PseudoElementMayFollow(std::string_view pseudoElement, std::string_view next);
bool PseudoClassMayFollow(std::string_view pseudoElement, std::string_view pseudoClass);

}  // namespace tintframe::css
