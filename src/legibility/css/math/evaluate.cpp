#include "legibility/css/math/evaluate.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>

namespace tintframe::css::math {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kDegreesPerRadian = 180 / std::numbers::pi;

// Powers past this are refused rather than let them wrap.
constexpr int kMaxPower = 8;

Numeric Number(double value) {
    return {value, {}};
}

Numeric Typed(double value, const Numeric& like) {
    return {value, like.powers};
}

double Round(Rounding how, double a, double b) {
    if (b == 0 || std::isnan(a) || std::isnan(b)) return kNaN;
    if (std::isinf(a)) return std::isinf(b) ? kNaN : a;
    if (std::isinf(b)) {
        switch (how) {
            case Rounding::kUp: return a > 0 ? kInfinity : std::copysign(0.0, a);
            case Rounding::kDown: return a < 0 ? -kInfinity : std::copysign(0.0, a);
            default: return std::copysign(0.0, a);
        }
    }
    const double step = std::abs(b);
    const double q = a / step;
    switch (how) {
        case Rounding::kNearest: return std::floor(q + 0.5) * step;
        case Rounding::kUp: return std::ceil(q) * step;
        case Rounding::kDown: return std::floor(q) * step;
        case Rounding::kToZero: return std::trunc(q) * step;
    }
    return kNaN;
}

// A number, or an angle taken in degrees, as radians.
std::optional<double> Radians(const Numeric& n) {
    if (n.IsNumber()) return n.value;
    if (n.IsAngle()) return n.value / kDegreesPerRadian;
    return std::nullopt;
}

class Evaluator {
public:
    explicit Evaluator(const Tree& tree) : tree_(tree) {}

    std::optional<Numeric> Node(NodeIndex index) const {
        const math::Node& node = tree_[index];
        // Leaves first, before the jump through the cases.
        if (node.op == Op::kValue) return Numeric{node.value, node.powers};
        switch (node.op) {
            case Op::kNone: return std::nullopt;
            case Op::kSum: return Sum(node);
            case Op::kNegate: {
                auto v = Node(node.first);
                if (v) v->value = -v->value;
                return v;
            }
            case Op::kProduct: return Product(node);
            case Op::kInvert: {
                auto v = Node(node.first);
                if (!v) return std::nullopt;
                for (std::int8_t& power : v->powers) power = static_cast<std::int8_t>(-power);
                v->value = 1 / v->value;
                return v;
            }
            case Op::kMin:
            case Op::kMax: return MinMax(node);
            case Op::kClamp: return Clamp(node);
            default: return Other(node);
        }
    }

private:
    // The children's values, all of one type; none past `capacity` of them.
    bool Arguments(const math::Node& node, Numeric* values, std::size_t capacity,
                   bool sameType) const {
        std::size_t i = 0;
        for (NodeIndex child = node.first; child != kNoNode; child = tree_[child].next) {
            if (i == capacity) return false;
            const auto value = Node(child);
            if (!value || (sameType && i > 0 && value->powers != values[0].powers)) return false;
            values[i++] = *value;
        }
        return true;
    }

    std::optional<Numeric> Sum(const math::Node& node) const {
        auto total = Node(node.first);
        if (!total) return std::nullopt;
        for (NodeIndex child = tree_[node.first].next; child != kNoNode;
             child = tree_[child].next) {
            const math::Node& term = tree_[child];
            const bool minus = term.op == Op::kNegate;
            const auto value = Node(minus ? term.first : child);
            if (!value || value->powers != total->powers) return std::nullopt;
            total->value = minus ? total->value - value->value : total->value + value->value;
        }
        return total;
    }

    std::optional<Numeric> Product(const math::Node& node) const {
        auto result = Node(node.first);
        if (!result) return std::nullopt;
        for (NodeIndex child = tree_[node.first].next; child != kNoNode;
             child = tree_[child].next) {
            const math::Node& factor = tree_[child];
            const bool divide = factor.op == Op::kInvert;
            const auto value = Node(divide ? factor.first : child);
            if (!value) return std::nullopt;
            for (std::size_t i = 0; i < result->powers.size(); ++i) {
                const int power =
                    result->powers[i] + (divide ? -value->powers[i] : value->powers[i]);
                if (power < -kMaxPower || power > kMaxPower) return std::nullopt;
                result->powers[i] = static_cast<std::int8_t>(power);
            }
            result->value = divide ? result->value / value->value : result->value * value->value;
        }
        return result;
    }

    std::optional<Numeric> MinMax(const math::Node& node) const {
        const bool isMin = node.op == Op::kMin;
        auto result = Node(node.first);
        if (!result) return std::nullopt;
        for (NodeIndex child = tree_[node.first].next; child != kNoNode;
             child = tree_[child].next) {
            const auto value = Node(child);
            if (!value || value->powers != result->powers) return std::nullopt;
            if (std::isnan(result->value) || std::isnan(value->value)) {
                result->value = kNaN;
            } else {
                result->value = isMin ? std::min(result->value, value->value)
                                      : std::max(result->value, value->value);
            }
        }
        return result;
    }

    // max(MIN, min(VAL, MAX)), NaN passing through; a bound may be none.
    std::optional<Numeric> Clamp(const math::Node& node) const {
        const NodeIndex lowIndex = node.first;
        const NodeIndex valueIndex = tree_[lowIndex].next;
        const NodeIndex highIndex = tree_[valueIndex].next;
        auto value = Node(valueIndex);
        if (!value) return std::nullopt;
        std::optional<Numeric> low;
        std::optional<Numeric> high;
        for (const auto& [index, bound] :
             {std::pair{lowIndex, &low}, std::pair{highIndex, &high}}) {
            if (tree_[index].op == Op::kNone) continue;
            *bound = Node(index);
            if (!*bound || (*bound)->powers != value->powers) return std::nullopt;
        }
        double v = value->value;
        if (high) v = std::isnan(v) || std::isnan(high->value) ? kNaN : std::min(v, high->value);
        if (low) v = std::isnan(v) || std::isnan(low->value) ? kNaN : std::max(v, low->value);
        return Typed(v, *value);
    }

    // The functions of one, two or three arguments.
    std::optional<Numeric> Other(const math::Node& node) const {
        const bool sameType = node.op != Op::kPow && node.op != Op::kLog;
        Numeric v[3];
        if (node.op == Op::kHypot) return Hypot(node);
        if (!Arguments(node, v, 3, sameType)) return std::nullopt;
        const std::size_t count = node.count;
        const auto allNumbers = [&] {
            for (std::size_t i = 0; i < count; ++i) {
                if (!v[i].IsNumber()) return false;
            }
            return true;
        };
        switch (node.op) {
            case Op::kRound:
                if (count == 1) {
                    // The step may be left out only for a plain number.
                    if (!v[0].IsNumber()) return std::nullopt;
                    v[1] = Number(1);
                }
                return Typed(Round(node.rounding, v[0].value, v[1].value), v[0]);
            case Op::kMod:
            case Op::kRem: {
                const double a = v[0].value;
                const double b = v[1].value;
                double r = std::fmod(a, b);
                // mod() takes the sign of the divisor, rem() that of the dividend.
                if (node.op == Op::kMod && r != 0 && (r < 0) != (b < 0)) r += b;
                return Typed(r, v[0]);
            }
            case Op::kAbs: return Typed(std::abs(v[0].value), v[0]);
            case Op::kSign: {
                const double a = v[0].value;
                return Number(a > 0 ? 1.0 : a < 0 ? -1.0 : a);
            }
            case Op::kSin:
            case Op::kCos:
            case Op::kTan: {
                const auto radians = Radians(v[0]);
                if (!radians) return std::nullopt;
                if (node.op == Op::kSin) return Number(std::sin(*radians));
                if (node.op == Op::kCos) return Number(std::cos(*radians));
                return Number(std::tan(*radians));
            }
            case Op::kAsin:
            case Op::kAcos:
            case Op::kAtan: {
                if (!allNumbers()) return std::nullopt;
                const double a = v[0].value;
                const double radians = node.op == Op::kAsin   ? std::asin(a)
                                       : node.op == Op::kAcos ? std::acos(a)
                                                              : std::atan(a);
                return Numeric::Of(radians * kDegreesPerRadian, Numeric::kAngle);
            }
            case Op::kAtan2:
                return Numeric::Of(std::atan2(v[0].value, v[1].value) * kDegreesPerRadian,
                                   Numeric::kAngle);
            case Op::kPow:
                if (!allNumbers()) return std::nullopt;
                return Number(std::pow(v[0].value, v[1].value));
            case Op::kSqrt:
                if (!allNumbers()) return std::nullopt;
                return Number(std::sqrt(v[0].value));
            case Op::kLog: {
                if (!allNumbers()) return std::nullopt;
                const double ln = std::log(v[0].value);
                return Number(count == 1 ? ln : ln / std::log(v[1].value));
            }
            case Op::kExp:
                if (!allNumbers()) return std::nullopt;
                return Number(std::exp(v[0].value));
            case Op::kProgress:
                return Number((v[0].value - v[1].value) / (v[2].value - v[1].value));
            default: return std::nullopt;
        }
    }

    std::optional<Numeric> Hypot(const math::Node& node) const {
        std::optional<Numeric> first;
        double sum = 0;
        for (NodeIndex child = node.first; child != kNoNode; child = tree_[child].next) {
            const auto value = Node(child);
            if (!value || (first && value->powers != first->powers)) return std::nullopt;
            if (!first) first = value;
            sum += value->value * value->value;
        }
        return Typed(std::sqrt(sum), *first);
    }

    const Tree& tree_;
};

}  // namespace

std::optional<Numeric> Evaluate(const Tree& tree, NodeIndex root) {
    if (root == kNoNode) return std::nullopt;
    return Evaluator(tree).Node(root);
}

}  // namespace tintframe::css::math
