#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "legibility/css/math/numeric.h"

namespace tintframe::css::math {

// The nodes of a calculation tree as CSS Values 4 builds it: "a - b" is a
// sum with a negated term, "a / b" a product with an inverted factor.
enum class Op : std::uint8_t {
    kValue,  // a number, percentage or dimension, its unit resolved
    kNone,   // clamp()'s missing bound
    kSum,
    kNegate,
    kProduct,
    kInvert,
    kMin,
    kMax,
    kClamp,
    kRound,
    kMod,
    kRem,
    kAbs,
    kSign,
    kSin,
    kCos,
    kTan,
    kAsin,
    kAcos,
    kAtan,
    kAtan2,
    kPow,
    kSqrt,
    kHypot,
    kLog,
    kExp,
    kProgress,
};

enum class Rounding : std::uint8_t { kNearest, kUp, kDown, kToZero };

// The math function of that lower-case name, with its fewest and most
// arguments; none when it is no math function.
struct FunctionShape {
    Op op;
    std::uint8_t least;
    std::uint8_t most;  // 0: any number
};
std::optional<FunctionShape> MathFunctionNamed(std::string_view name);

using NodeIndex = std::uint32_t;
inline constexpr NodeIndex kNoNode = UINT32_MAX;

// One node; its children are a list through `next`. No initialisers, so a
// tree's inline nodes cost nothing until used.
struct Node {
    Op op;
    Rounding rounding;
    std::uint32_t count;  // children
    NodeIndex first;
    NodeIndex last;
    NodeIndex next;
    double value;  // kValue
    Numeric::Powers powers;
};

// The nodes of one calculation. The first few live inline, since a value
// rarely needs more and colours are read often.
class Tree {
public:
    Tree() = default;
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;

    NodeIndex Add(Op op);
    NodeIndex AddValue(const Numeric& value);
    // Puts `child` last among `parent`'s children.
    void Append(NodeIndex parent, NodeIndex child);

    Node& operator[](NodeIndex index) {
        return index < kInline ? inline_[index] : spill_[index - kInline];
    }
    const Node& operator[](NodeIndex index) const {
        return index < kInline ? inline_[index] : spill_[index - kInline];
    }

private:
    static constexpr NodeIndex kInline = 16;
    std::array<Node, kInline> inline_;
    std::vector<Node> spill_;
    NodeIndex size_ = 0;
};

}  // namespace tintframe::css::math
