/*
 * Turns a number with a fixed-size unit into the canonical unit of its base type by one
 * multiplication. The table is searched in order for the lower-case name, and a unit missing from
 * it, such as em, gives nothing, so a resolver has to handle it first.
 */
#include "legibility/css/math/units.h"
#include "legibility/css/math/names.h"

#include <array>
#include <numbers>

namespace tintframe::css::math {
namespace {

struct Unit {
    std::string_view name;
    Numeric::Base base;
    double scale;  // to the canonical unit
};

constexpr double kDegreesPerRadian = 180 / std::numbers::pi;

// Lengths rest on 1in = 96px = 2.54cm, so 25.4mm comes to 96px. Resolutions go the other way, dots
// per inch over 96: 192dpi is 2dppx.
constexpr std::array<Unit, 19> kUnits = {{
    {"px", Numeric::kLength, 1},
    {"cm", Numeric::kLength, 96 / 2.54},
    {"mm", Numeric::kLength, 96 / 25.4},
    {"q", Numeric::kLength, 96 / 101.6},
    {"in", Numeric::kLength, 96},
    {"pt", Numeric::kLength, 96.0 / 72},
    {"pc", Numeric::kLength, 16},
    {"deg", Numeric::kAngle, 1},
    {"grad", Numeric::kAngle, 0.9},
    {"rad", Numeric::kAngle, kDegreesPerRadian},
    {"turn", Numeric::kAngle, 360},
    {"s", Numeric::kTime, 1},
    {"ms", Numeric::kTime, 0.001},
    {"hz", Numeric::kFrequency, 1},
    {"khz", Numeric::kFrequency, 1000},
    {"dppx", Numeric::kResolution, 1},
    {"x", Numeric::kResolution, 1},
    {"dpi", Numeric::kResolution, 1 / 96.0},
    {"dpcm", Numeric::kResolution, 2.54 / 96},
}};

}  // namespace

std::optional<Numeric> CanonicalDimension(double number, std::string_view unit) {
    for (const Unit& candidate : kUnits) {
        if (SameName(candidate.name, unit))
            return Numeric::Of(number * candidate.scale, candidate.base);
    }
    return std::nullopt;
}

}  // namespace tintframe::css::math
