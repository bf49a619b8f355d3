#pragma once

#include <array>
#include <cstdint>

namespace tintframe::css::math {

// A CSS numeric value with its type as CSS Values 4 counts it: how many
// times each base type is multiplied in, so that 10px / 1px is a plain
// number and 10% * 2 a percentage. Values are in canonical units (px, deg,
// s, Hz, dppx); percentages as written, 50 for 50%.
struct Numeric {
    enum Base { kLength, kAngle, kTime, kFrequency, kResolution, kPercent, kBaseCount };
    using Powers = std::array<std::int8_t, kBaseCount>;

    double value = 0;
    Powers powers{};

    static Numeric Of(double value, Base base) {
        Numeric n{value, {}};
        n.powers[base] = 1;
        return n;
    }

    bool IsNumber() const { return powers == Powers{}; }
    bool IsOnly(Base base) const {
        Powers only{};
        only[base] = 1;
        return powers == only;
    }
    bool IsPercentage() const { return IsOnly(kPercent); }
    bool IsAngle() const { return IsOnly(kAngle); }
    bool IsLength() const { return IsOnly(kLength); }
    bool IsResolution() const { return IsOnly(kResolution); }
};

}  // namespace tintframe::css::math
