#pragma once

#include <optional>

#include "legibility/css/math/numeric.h"
#include "legibility/css/math/tree.h"

namespace tintframe::css::math {

// The value of the calculation at `root`, with its type; none when its
// types do not add up (1px + 2, 1px * 1px inside a sum with 1px...).
// Division by zero gives an infinity and 0 / 0 NaN, as CSS Values 4 has
// it; a caller that takes the result as a top-level value censors NaN.
std::optional<Numeric> Evaluate(const Tree& tree, NodeIndex root);

}  // namespace tintframe::css::math
