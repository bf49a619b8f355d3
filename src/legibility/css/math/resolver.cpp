/*
 * Gives a calculation's leaves their default meaning, which a derived resolver overrides or falls
 * back on: fixed-size units turn canonical, percentages stay percentages, keywords mean nothing.
 */
#include "legibility/css/math/resolver.h"

#include "legibility/css/math/units.h"

namespace tintframe::css::math {

std::optional<Numeric> Resolver::Dimension(double number, std::string_view unit) const {
    return CanonicalDimension(number, unit);
}

std::optional<Numeric> Resolver::Percentage(double number) const {
    return Numeric::Of(number, Numeric::kPercent);
}

std::optional<double> Resolver::Keyword(std::string_view) const {
    return std::nullopt;
}

}  // namespace tintframe::css::math
