#pragma once

#include <string_view>

namespace tintframe::html {

// The case SVG and MathML give names the tokenizer lower-cased, as the HTML
// Standard's tables adjust them (clippath is clipPath, viewbox is viewBox).
// A name the tables do not hold comes back as it is.
std::string_view AdjustSvgTagName(std::string_view lowerCaseName);
std::string_view AdjustSvgAttributeName(std::string_view lowerCaseName);
std::string_view AdjustMathMlAttributeName(std::string_view lowerCaseName);

}  // namespace tintframe::html
