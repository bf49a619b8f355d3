#pragma once

#include <optional>
#include <string_view>

#include "legibility/css/math/numeric.h"

namespace tintframe::css::math {

// A dimension in a unit whose size needs nothing from the page (absolute
// lengths, angles, times, frequencies, resolutions), in its canonical unit.
// `unit` is in lower case. None for any other unit.
std::optional<Numeric> CanonicalDimension(double number, std::string_view unit);

}  // namespace tintframe::css::math
