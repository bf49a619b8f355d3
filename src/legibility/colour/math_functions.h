#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "legibility/colour/colour_tokens.h"

namespace tintframe::colour {

// A CSS numeric value with its type: how many times each base type is
// multiplied in, so that 10px / 1px is a plain number and 10% * 2 a
// percentage. Values are in canonical units (px, deg, s, Hz, dppx);
// percentages as written, 50 for 50%.
struct Numeric {
    enum Base { kLength, kAngle, kTime, kFrequency, kResolution, kPercent, kBaseCount };

    double value = 0;
    std::array<std::int8_t, kBaseCount> powers{};

    bool IsNumber() const { return powers == decltype(powers){}; }
    bool IsOnly(Base base) const {
        decltype(powers) only{};
        only[base] = 1;
        return powers == only;
    }
    bool IsPercentage() const { return IsOnly(kPercent); }
    bool IsAngle() const { return IsOnly(kAngle); }
};

// The channel keywords of the relative colour syntax ("r", "alpha"...)
// and their values, or none outside it.
struct ChannelKeywords {
    std::array<std::string_view, 4> names;
    std::array<double, 4> values{};
};

// What parsing carries down through nested functions.
struct MathScope {
    const ChannelKeywords* keywords = nullptr;
    int depth = 0;  // nesting so far, bounded so hostile input cannot exhaust the stack
};

inline constexpr int kMaxNesting = 64;

// Whether `name` is a CSS math function: calc(), min(), round(), sin()...
bool IsMathFunction(std::string_view name);

// One numeric component of a colour: a number, percentage or dimension, a
// channel keyword, or a math function (whose name token has just been read
// from `stream`). None when it is none of these or does not compute.
std::optional<Numeric> ConsumeNumeric(const ValueToken& token, TokenStream& stream,
                                      const MathScope& scope);

}  // namespace tintframe::colour
