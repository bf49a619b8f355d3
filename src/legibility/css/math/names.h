#pragma once

#include <cstddef>
#include <string_view>

namespace tintframe::css::math {

// Whether two short names are the same, compared in line: the names here
// are a few letters, and a call to memcmp for each costs more than the
// comparison.
constexpr bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

}  // namespace tintframe::css::math
