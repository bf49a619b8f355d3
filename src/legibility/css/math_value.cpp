#include "legibility/css/math_value.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "legibility/css/depth_guard.h"
#include "text/ascii.h"

namespace tintframe::css {
namespace {

using Kind = MathValue::Kind;

// Math nested deeper than this is refused: each level costs stack.
constexpr int kMaxDepth = 32;

struct Unit {
    std::string_view name;
    Kind kind;
    double factor;  // CSS pixels or dppx per unit; 0 for the viewport's
};

// Headless Chromium's default font gives 1ex = 9px, 1ch = 10.18px,
// 1cap = 12px and a normal line height of 19px.
constexpr Unit kUnits[] = {
    {"px", Kind::kLength, 1},
    {"em", Kind::kLength, 16},
    {"rem", Kind::kLength, 16},
    {"ex", Kind::kLength, 9},
    {"rex", Kind::kLength, 9},
    {"ch", Kind::kLength, 10.18},
    {"rch", Kind::kLength, 10.18},
    {"cap", Kind::kLength, 12},
    {"rcap", Kind::kLength, 12},
    {"ic", Kind::kLength, 16},
    {"ric", Kind::kLength, 16},
    {"lh", Kind::kLength, 19},
    {"rlh", Kind::kLength, 19},
    {"in", Kind::kLength, 96},
    {"cm", Kind::kLength, 96 / 2.54},
    {"mm", Kind::kLength, 96 / 25.4},
    {"q", Kind::kLength, 96 / 101.6},
    {"pt", Kind::kLength, 96.0 / 72},
    {"pc", Kind::kLength, 16},
    {"dppx", Kind::kResolution, 1},
    {"x", Kind::kResolution, 1},
    {"dpi", Kind::kResolution, 1.0 / 96},
    {"dpcm", Kind::kResolution, 2.54 / 96},
};

bool SameKindSum(const MathValue& a, const MathValue& b) {
    return a.kind == b.kind;
}

MathValue Finished(MathValue value) {
    value.integer = value.kind == Kind::kNumber && value.value == std::floor(value.value);
    return value;
}

}  // namespace

std::optional<MathValue> MathEvaluator::Dimension(const Token& token) const {
    std::string unit(tokens_.Value(token));
    for (char& c : unit) c = ascii::Lower(c);
    // Viewport units: every kind (small, large, dynamic, container) is the
    // viewport here.
    const double width = media_.width / 100.0;
    const double height = media_.height / 100.0;
    std::string_view base = unit;
    if (base.size() > 2 && (base[0] == 's' || base[0] == 'l' || base[0] == 'd') && base[1] == 'v') {
        base.remove_prefix(1);
    } else if (base.starts_with("cq")) {
        base = base == "cqmin" ? "vmin" : base == "cqmax" ? "vmax" : base.substr(1);
        if (base == "qw") base = "vw";
        if (base == "qh") base = "vh";
        if (base == "qi") base = "vi";
        if (base == "qb") base = "vb";
    }
    double factor = 0;
    if (base == "vw" || base == "vi") factor = width;
    if (base == "vh" || base == "vb") factor = height;
    if (base == "vmin") factor = std::min(width, height);
    if (base == "vmax") factor = std::max(width, height);
    if (factor != 0) return MathValue{Kind::kLength, token.number * factor, false};
    for (const Unit& candidate : kUnits) {
        if (candidate.name == unit) {
            return MathValue{candidate.kind, token.number * candidate.factor, false};
        }
    }
    return std::nullopt;
}

std::optional<MathValue> MathEvaluator::Evaluate(std::size_t index) const {
    const Token& token = tokens_[index];
    switch (token.type) {
        case TokenType::kNumber: return MathValue{Kind::kNumber, token.number, token.flag};
        case TokenType::kDimension: return Dimension(token);
        case TokenType::kFunction: return Function(index);
        default: return std::nullopt;
    }
}

std::optional<MathValue> MathEvaluator::Function(std::size_t index) const {
    const DepthGuard guard(depth_);
    if (depth_ > kMaxDepth) return std::nullopt;
    const std::string_view name = tokens_.Value(tokens_[index]);
    const std::size_t after = syntax_.SkipComponent(index, tokens_.size());
    const std::size_t close = syntax_.ClosesBlock(after - 1) ? after - 1 : after;
    // The arguments, split at top-level commas.
    std::vector<TokenRange> arguments;
    std::size_t begin = index + 1;
    for (std::size_t i = begin; i <= close;
         i = i < close ? syntax_.SkipComponent(i, close) : i + 1) {
        if (i == close || tokens_[i].type == TokenType::kComma) {
            arguments.push_back({begin, i});
            begin = i + 1;
        }
    }
    std::vector<MathValue> values;
    for (const TokenRange argument : arguments) {
        const std::optional<MathValue> value = Sum(argument);
        if (!value || (!values.empty() && value->kind != values[0].kind)) return std::nullopt;
        values.push_back(*value);
    }
    const auto by = [](const MathValue& a, const MathValue& b) { return a.value < b.value; };
    if (ascii::EqualIgnoringCase(name, "calc") && values.size() == 1) return Finished(values[0]);
    if (ascii::EqualIgnoringCase(name, "min") && !values.empty()) {
        return Finished(*std::min_element(values.begin(), values.end(), by));
    }
    if (ascii::EqualIgnoringCase(name, "max") && !values.empty()) {
        return Finished(*std::max_element(values.begin(), values.end(), by));
    }
    if (ascii::EqualIgnoringCase(name, "clamp") && values.size() == 3) {
        MathValue result = values[1];
        result.value = std::max(values[0].value, std::min(values[1].value, values[2].value));
        return Finished(result);
    }
    return std::nullopt;
}

// <calc-sum>: products joined by "+" and "-", which need white space on
// both sides.
std::optional<MathValue> MathEvaluator::Sum(TokenRange range) const {
    std::optional<MathValue> total;
    char pending = '+';
    std::size_t begin = syntax_.SkipWhitespace(range.begin, range.end);
    std::size_t i = begin;
    while (true) {
        const bool atEnd = i >= range.end;
        const bool isOperator = !atEnd && tokens_[i].type == TokenType::kDelim &&
                                (tokens_[i].delim == '+' || tokens_[i].delim == '-');
        if (!atEnd && !isOperator) {
            i = syntax_.SkipComponent(i, range.end);
            continue;
        }
        if (isOperator) {
            const bool spaced = i > range.begin && tokens_[i - 1].type == TokenType::kWhitespace &&
                                i + 1 < range.end && tokens_[i + 1].type == TokenType::kWhitespace;
            if (!spaced) return std::nullopt;
        }
        const std::optional<MathValue> term = Product({begin, i});
        if (!term) return std::nullopt;
        if (!total) {
            total = term;
        } else {
            if (!SameKindSum(*total, *term)) return std::nullopt;
            total->value += pending == '+' ? term->value : -term->value;
        }
        if (atEnd) return total;
        pending = tokens_[i].delim;
        begin = ++i;
    }
}

// <calc-product>: values joined by "*" and "/".
std::optional<MathValue> MathEvaluator::Product(TokenRange range) const {
    std::optional<MathValue> result;
    char pending = '*';
    for (std::size_t i = range.begin; i < range.end;) {
        const Token& token = tokens_[i];
        if (token.type == TokenType::kWhitespace) {
            ++i;
            continue;
        }
        if (token.type == TokenType::kDelim && (token.delim == '*' || token.delim == '/')) {
            if (!result || pending != 0) return std::nullopt;
            pending = token.delim;
            ++i;
            continue;
        }
        if (pending == 0) return std::nullopt;  // two values with nothing between
        std::optional<MathValue> value;
        if (token.type == TokenType::kOpenParen) {
            const DepthGuard guard(depth_);
            if (depth_ > kMaxDepth) return std::nullopt;
            const std::size_t after = syntax_.SkipComponent(i, range.end);
            const std::size_t close = syntax_.ClosesBlock(after - 1) ? after - 1 : after;
            value = Sum({i + 1, close});
            i = after;
        } else {
            value = Evaluate(i);
            i = syntax_.SkipComponent(i, range.end);
        }
        if (!value) return std::nullopt;
        if (!result) {
            result = value;
        } else if (pending == '*') {
            if (result->kind != Kind::kNumber && value->kind != Kind::kNumber) return std::nullopt;
            if (result->kind == Kind::kNumber) result->kind = value->kind;
            result->value *= value->value;
        } else {
            if (value->kind != Kind::kNumber && value->kind != result->kind) return std::nullopt;
            if (value->value == 0) return std::nullopt;
            if (value->kind != Kind::kNumber) result->kind = Kind::kNumber;
            result->value /= value->value;
        }
        pending = 0;
    }
    if (!result || pending != 0) return std::nullopt;
    return result;
}

}  // namespace tintframe::css
