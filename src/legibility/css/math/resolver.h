#pragma once

#include <optional>
#include <string_view>

#include "legibility/css/math/numeric.h"

namespace tintframe::css::math {

// What a calculation's leaves mean where it is written: units that depend
// on the page (em, vw...), what a percentage is of, and keywords such as
// the relative colour syntax's channels. Names come in lower case.
class Resolver {
public:
    virtual ~Resolver() = default;

    // By default the units that need nothing from the page.
    virtual std::optional<Numeric> Dimension(double number, std::string_view unit) const;
    // By default a percentage stays one.
    virtual std::optional<Numeric> Percentage(double number) const;
    // By default none.
    virtual std::optional<double> Keyword(std::string_view name) const;

protected:
    Resolver() = default;
    Resolver(const Resolver&) = default;
    Resolver& operator=(const Resolver&) = default;
};

}  // namespace tintframe::css::math
