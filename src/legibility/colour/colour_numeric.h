#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "legibility/colour/colour_tokens.h"
#include "legibility/css/math/numeric.h"

namespace tintframe::colour {

using css::math::Numeric;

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
