#include "legibility/colour/math_functions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace tintframe::colour {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kDegreesPerRadian = 180 / std::numbers::pi;

struct Unit {
    std::string_view name;
    Numeric::Base base;
    double scale;  // to the canonical unit
};

// The units whose size needs nothing from the page: absolute lengths,
// angles, times, frequencies and resolutions.
constexpr std::array<Unit, 18> kUnits = {{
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
}};

Numeric Number(double value) {
    return {value, {}};
}

Numeric Typed(double value, const Numeric& like) {
    return {value, like.powers};
}

Numeric Angle(double degrees) {
    Numeric n{degrees, {}};
    n.powers[Numeric::kAngle] = 1;
    return n;
}

std::optional<Numeric> Dimension(const ValueToken& token) {
    for (const Unit& unit : kUnits) {
        if (NameIs(token.name, unit.name)) {
            Numeric n{token.value * unit.scale, {}};
            n.powers[unit.base] = 1;
            return n;
        }
    }
    if (NameIs(token.name, "dpcm")) {
        Numeric n{token.value * 2.54 / 96, {}};
        n.powers[Numeric::kResolution] = 1;
        return n;
    }
    return std::nullopt;
}

std::optional<Numeric> Keyword(std::string_view name, const MathScope& scope) {
    if (scope.keywords == nullptr) return std::nullopt;
    for (std::size_t i = 0; i < scope.keywords->names.size(); ++i) {
        const std::string_view keyword = scope.keywords->names[i];
        if (!keyword.empty() && NameIs(name, keyword)) return Number(scope.keywords->values[i]);
    }
    return std::nullopt;
}

class Calculation {
public:
    Calculation(TokenStream& stream, const MathScope& scope) : stream_(stream), scope_(scope) {}

    // sum := product ( " + " product | " - " product )*
    std::optional<Numeric> Sum() {
        auto left = Product();
        if (!left) return std::nullopt;
        while (true) {
            const ValueToken next = stream_.Peek();
            if (next.kind != ValueTokenKind::kDelim || (next.delim != '+' && next.delim != '-'))
                break;
            // "+" and "-" need white space on both sides: "1 -2" is two numbers.
            if (!next.spaceBefore) return std::nullopt;
            stream_.Next();
            if (!stream_.SpaceNext()) return std::nullopt;
            const auto right = Product();
            if (!right || right->powers != left->powers) return std::nullopt;
            left->value += next.delim == '+' ? right->value : -right->value;
        }
        return left;
    }

    // The comma-separated arguments of a function, from `least` to `most`
    // of them, up to its end.
    bool Arguments(std::array<Numeric, 8>& values, std::size_t& count, std::size_t least,
                   std::size_t most) {
        count = 0;
        while (true) {
            if (count == most) return false;
            const auto value = Sum();
            if (!value) return false;
            values[count++] = *value;
            const ValueToken next = stream_.Next();
            if (next.kind == ValueTokenKind::kEnd) return count >= least;
            if (next.kind != ValueTokenKind::kComma) return false;
        }
    }

private:
    std::optional<Numeric> Product() {
        auto left = Value();
        if (!left) return std::nullopt;
        while (true) {
            const ValueToken next = stream_.Peek();
            if (next.kind != ValueTokenKind::kDelim && next.kind != ValueTokenKind::kSlash) break;
            if (next.kind == ValueTokenKind::kDelim && next.delim != '*') break;
            stream_.Next();
            const auto right = Value();
            if (!right) return std::nullopt;
            const bool divide = next.kind == ValueTokenKind::kSlash;
            for (std::size_t i = 0; i < left->powers.size(); ++i) {
                const int power = left->powers[i] + (divide ? -right->powers[i] : right->powers[i]);
                if (power < -8 || power > 8) return std::nullopt;
                left->powers[i] = static_cast<std::int8_t>(power);
            }
            left->value = divide ? left->value / right->value : left->value * right->value;
        }
        return left;
    }

    std::optional<Numeric> Value() {
        const ValueToken token = stream_.Next();
        switch (token.kind) {
            case ValueTokenKind::kNumber:
            case ValueTokenKind::kPercentage:
            case ValueTokenKind::kDimension:
            case ValueTokenKind::kFunction: return ConsumeNumeric(token, stream_, scope_);
            case ValueTokenKind::kIdent: {
                if (NameIs(token.name, "e")) return Number(std::numbers::e);
                if (NameIs(token.name, "pi")) return Number(std::numbers::pi);
                if (NameIs(token.name, "infinity")) return Number(kInfinity);
                if (NameIs(token.name, "-infinity")) return Number(-kInfinity);
                if (NameIs(token.name, "nan")) return Number(kNaN);
                return Keyword(token.name, scope_);
            }
            case ValueTokenKind::kOpenParen: {
                if (scope_.depth >= kMaxNesting) return std::nullopt;
                TokenStream inside = stream_.Block();
                MathScope deeper = scope_;
                ++deeper.depth;
                Calculation nested(inside, deeper);
                auto value = nested.Sum();
                if (!value || !inside.AtEnd()) return std::nullopt;
                return value;
            }
            default: return std::nullopt;
        }
    }

    TokenStream& stream_;
    const MathScope& scope_;
};

bool SameType(const Numeric* values, std::size_t count) {
    for (std::size_t i = 1; i < count; ++i) {
        if (values[i].powers != values[0].powers) return false;
    }
    return true;
}

// A number, or an angle taken in degrees, as radians.
std::optional<double> Radians(const Numeric& n) {
    if (n.IsNumber()) return n.value;
    if (n.IsAngle()) return n.value / kDegreesPerRadian;
    return std::nullopt;
}

enum class Rounding { kNearest, kUp, kDown, kToZero };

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

std::optional<Numeric> RoundFunction(TokenStream& args, const MathScope& scope) {
    Rounding how = Rounding::kNearest;
    const ValueToken first = args.Peek();
    if (first.kind == ValueTokenKind::kIdent) {
        static constexpr std::array<std::pair<std::string_view, Rounding>, 4> kStrategies = {{
            {"nearest", Rounding::kNearest},
            {"up", Rounding::kUp},
            {"down", Rounding::kDown},
            {"to-zero", Rounding::kToZero},
        }};
        for (const auto& [name, strategy] : kStrategies) {
            if (NameIs(first.name, name)) {
                how = strategy;
                args.Next();
                if (args.Next().kind != ValueTokenKind::kComma) return std::nullopt;
                break;
            }
        }
    }
    std::array<Numeric, 8> v;
    std::size_t count = 0;
    Calculation calculation(args, scope);
    if (!calculation.Arguments(v, count, 1, 2)) return std::nullopt;
    if (count == 1) {
        // The step may be left out only for a plain number.
        if (!v[0].IsNumber()) return std::nullopt;
        v[1] = Number(1);
    }
    if (!SameType(v.data(), 2)) return std::nullopt;
    return Typed(Round(how, v[0].value, v[1].value), v[0]);
}

// Clamp's bounds may each be "none".
std::optional<Numeric> ClampFunction(TokenStream& args, const MathScope& scope) {
    std::array<std::optional<Numeric>, 3> v;
    for (std::size_t i = 0; i < 3; ++i) {
        const ValueToken next = args.Peek();
        if (i != 1 && next.kind == ValueTokenKind::kIdent && NameIs(next.name, "none")) {
            args.Next();
        } else {
            Calculation calculation(args, scope);
            v[i] = calculation.Sum();
            if (!v[i]) return std::nullopt;
        }
        const ValueToken separator = args.Next();
        if (separator.kind != (i == 2 ? ValueTokenKind::kEnd : ValueTokenKind::kComma))
            return std::nullopt;
    }
    double value = v[1]->value;
    for (const std::size_t bound : {std::size_t{0}, std::size_t{2}}) {
        if (v[bound] && v[bound]->powers != v[1]->powers) return std::nullopt;
    }
    // max(MIN, min(VAL, MAX)), NaN passing through.
    if (v[2])
        value = std::isnan(value) || std::isnan(v[2]->value) ? kNaN : std::min(value, v[2]->value);
    if (v[0])
        value = std::isnan(value) || std::isnan(v[0]->value) ? kNaN : std::max(value, v[0]->value);
    return Typed(value, *v[1]);
}

std::optional<Numeric> MathFunction(std::string_view name, TokenStream& args,
                                    const MathScope& scope) {
    if (NameIs(name, "round")) return RoundFunction(args, scope);
    if (NameIs(name, "clamp")) return ClampFunction(args, scope);

    std::array<Numeric, 8> v;
    std::size_t count = 0;
    Calculation calculation(args, scope);
    const auto arguments = [&](std::size_t least, std::size_t most) {
        return calculation.Arguments(v, count, least, most);
    };

    if (NameIs(name, "calc")) {
        if (!arguments(1, 1)) return std::nullopt;
        return v[0];
    }
    if (NameIs(name, "min") || NameIs(name, "max")) {
        if (!arguments(1, v.size()) || !SameType(v.data(), count)) return std::nullopt;
        const bool isMin = NameIs(name, "min");
        double value = v[0].value;
        for (std::size_t i = 1; i < count; ++i) {
            if (std::isnan(value) || std::isnan(v[i].value)) {
                value = kNaN;
            } else {
                value = isMin ? std::min(value, v[i].value) : std::max(value, v[i].value);
            }
        }
        return Typed(value, v[0]);
    }
    if (NameIs(name, "mod") || NameIs(name, "rem")) {
        if (!arguments(2, 2) || !SameType(v.data(), 2)) return std::nullopt;
        const double a = v[0].value;
        const double b = v[1].value;
        double r = std::fmod(a, b);
        // mod() takes the sign of the divisor, rem() that of the dividend.
        if (NameIs(name, "mod") && r != 0 && (r < 0) != (b < 0)) r += b;
        return Typed(r, v[0]);
    }
    if (NameIs(name, "abs")) {
        if (!arguments(1, 1)) return std::nullopt;
        return Typed(std::abs(v[0].value), v[0]);
    }
    if (NameIs(name, "sign")) {
        if (!arguments(1, 1)) return std::nullopt;
        const double a = v[0].value;
        return Number(a > 0 ? 1.0 : a < 0 ? -1.0 : a);
    }
    if (NameIs(name, "sin") || NameIs(name, "cos") || NameIs(name, "tan")) {
        if (!arguments(1, 1)) return std::nullopt;
        const auto radians = Radians(v[0]);
        if (!radians) return std::nullopt;
        if (NameIs(name, "sin")) return Number(std::sin(*radians));
        if (NameIs(name, "cos")) return Number(std::cos(*radians));
        return Number(std::tan(*radians));
    }
    if (NameIs(name, "asin") || NameIs(name, "acos") || NameIs(name, "atan")) {
        if (!arguments(1, 1) || !v[0].IsNumber()) return std::nullopt;
        const double a = v[0].value;
        const double radians = NameIs(name, "asin")   ? std::asin(a)
                               : NameIs(name, "acos") ? std::acos(a)
                                                      : std::atan(a);
        return Angle(radians * kDegreesPerRadian);
    }
    if (NameIs(name, "atan2")) {
        if (!arguments(2, 2) || !SameType(v.data(), 2)) return std::nullopt;
        return Angle(std::atan2(v[0].value, v[1].value) * kDegreesPerRadian);
    }
    if (NameIs(name, "pow")) {
        if (!arguments(2, 2) || !v[0].IsNumber() || !v[1].IsNumber()) return std::nullopt;
        return Number(std::pow(v[0].value, v[1].value));
    }
    if (NameIs(name, "sqrt")) {
        if (!arguments(1, 1) || !v[0].IsNumber()) return std::nullopt;
        return Number(std::sqrt(v[0].value));
    }
    if (NameIs(name, "hypot")) {
        if (!arguments(1, v.size()) || !SameType(v.data(), count)) return std::nullopt;
        double sum = 0;
        for (std::size_t i = 0; i < count; ++i) sum += v[i].value * v[i].value;
        return Typed(std::sqrt(sum), v[0]);
    }
    if (NameIs(name, "log")) {
        if (!arguments(1, 2)) return std::nullopt;
        for (std::size_t i = 0; i < count; ++i) {
            if (!v[i].IsNumber()) return std::nullopt;
        }
        const double ln = std::log(v[0].value);
        return Number(count == 1 ? ln : ln / std::log(v[1].value));
    }
    if (NameIs(name, "exp")) {
        if (!arguments(1, 1) || !v[0].IsNumber()) return std::nullopt;
        return Number(std::exp(v[0].value));
    }
    if (NameIs(name, "progress")) {
        if (!arguments(3, 3) || !SameType(v.data(), 3)) return std::nullopt;
        return Number((v[0].value - v[1].value) / (v[2].value - v[1].value));
    }
    return std::nullopt;
}

constexpr std::array<std::string_view, 22> kMathFunctions = {
    "calc", "min",  "max",  "clamp", "round", "mod", "rem",  "abs",   "sign", "sin", "cos",
    "tan",  "asin", "acos", "atan",  "atan2", "pow", "sqrt", "hypot", "log",  "exp", "progress",
};

}  // namespace

bool IsMathFunction(std::string_view name) {
    return std::any_of(kMathFunctions.begin(), kMathFunctions.end(),
                       [&](std::string_view f) { return NameIs(name, f); });
}

std::optional<Numeric> ConsumeNumeric(const ValueToken& token, TokenStream& stream,
                                      const MathScope& scope) {
    switch (token.kind) {
        case ValueTokenKind::kNumber: return Number(token.value);
        case ValueTokenKind::kPercentage: {
            Numeric n{token.value, {}};
            n.powers[Numeric::kPercent] = 1;
            return n;
        }
        case ValueTokenKind::kDimension: return Dimension(token);
        case ValueTokenKind::kIdent: return Keyword(token.name, scope);
        case ValueTokenKind::kFunction: {
            if (!IsMathFunction(token.name) || scope.depth >= kMaxNesting) return std::nullopt;
            TokenStream args = stream.Block();
            MathScope deeper = scope;
            ++deeper.depth;
            return MathFunction(token.name, args, deeper);
        }
        default: return std::nullopt;
    }
}

}  // namespace tintframe::colour
