/*
 * Maps math function names to their operation and argument limits, and stores the nodes of a
 * calculation. The parser adds a node, then appends children to it; nodes refer to each other by
 * index, so links stay good when the spill vector grows.
 */
#include "legibility/css/math/tree.h"
#include "legibility/css/math/names.h"

namespace tintframe::css::math {
namespace {

struct NamedFunction {
    std::string_view name;
    FunctionShape shape;
};

// The limits count arguments appended as children, so round's two leave out its strategy keyword.
// calc carries kSum, by which Parser::Function knows to return the inner sum without a node of its
// own.
constexpr std::array<NamedFunction, 22> kFunctions = {{
    {"calc", {Op::kSum, 1, 1}},          {"min", {Op::kMin, 1, 0}},     {"max", {Op::kMax, 1, 0}},
    {"clamp", {Op::kClamp, 3, 3}},       {"round", {Op::kRound, 1, 2}}, {"mod", {Op::kMod, 2, 2}},
    {"rem", {Op::kRem, 2, 2}},           {"abs", {Op::kAbs, 1, 1}},     {"sign", {Op::kSign, 1, 1}},
    {"sin", {Op::kSin, 1, 1}},           {"cos", {Op::kCos, 1, 1}},     {"tan", {Op::kTan, 1, 1}},
    {"asin", {Op::kAsin, 1, 1}},         {"acos", {Op::kAcos, 1, 1}},   {"atan", {Op::kAtan, 1, 1}},
    {"atan2", {Op::kAtan2, 2, 2}},       {"pow", {Op::kPow, 2, 2}},     {"sqrt", {Op::kSqrt, 1, 1}},
    {"hypot", {Op::kHypot, 1, 0}},       {"log", {Op::kLog, 1, 2}},     {"exp", {Op::kExp, 1, 1}},
    {"progress", {Op::kProgress, 3, 3}},
}};

}  // namespace

std::optional<FunctionShape> MathFunctionNamed(std::string_view name) {
    for (const NamedFunction& f : kFunctions) {
        if (SameName(f.name, name)) return f.shape;
    }
    return std::nullopt;
}

NodeIndex Tree::Add(Op op) {
    const NodeIndex index = size_++;
    // Node 16 becomes spill_[0]. Growth can move spilled nodes, so a Node reference must not be
    // held across Add.
    if (index >= kInline) spill_.emplace_back();
    Node& node = (*this)[index];
    node.op = op;
    node.rounding = Rounding::kNearest;
    node.count = 0;
    node.first = kNoNode;
    node.last = kNoNode;
    node.next = kNoNode;
    return index;  // value and powers are read only from a kValue node
}

NodeIndex Tree::AddValue(const Numeric& value) {
    const NodeIndex index = Add(Op::kValue);
    Node& node = (*this)[index];
    node.value = value.value;
    node.powers = value.powers;
    return index;
}

// The child must not yet have a parent, since a node has a single next link.
void Tree::Append(NodeIndex parent, NodeIndex child) {
    Node& p = (*this)[parent];
    if (p.first == kNoNode) {
        p.first = child;
    } else {
        (*this)[p.last].next = child;
    }
    p.last = child;
    ++p.count;
}

}  // namespace tintframe::css::math
