#include "legibility/css/media_query.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "legibility/css/depth_guard.h"
#include "legibility/css/math_value.h"
#include "text/ascii.h"

namespace tintframe::css {
namespace {

enum class Kleene : unsigned char { kFalse, kTrue, kUnknown };

// Conditions nested deeper than this do not parse: each level costs stack.
constexpr int kMaxDepth = 32;

Kleene FromBool(bool value) {
    return value ? Kleene::kTrue : Kleene::kFalse;
}
Kleene Not(Kleene value) {
    return value == Kleene::kUnknown ? value : FromBool(value == Kleene::kFalse);
}
Kleene And(Kleene a, Kleene b) {
    if (a == Kleene::kFalse || b == Kleene::kFalse) return Kleene::kFalse;
    return a == Kleene::kTrue && b == Kleene::kTrue ? Kleene::kTrue : Kleene::kUnknown;
}
Kleene Or(Kleene a, Kleene b) {
    if (a == Kleene::kTrue || b == Kleene::kTrue) return Kleene::kTrue;
    return a == Kleene::kFalse && b == Kleene::kFalse ? Kleene::kFalse : Kleene::kUnknown;
}

std::string Lowered(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = ascii::Lower(c);
    return lower;
}

// A feature's values with an identifier: what it answers, and what else it
// could answer (a value outside both makes the feature unknown).
struct DiscreteFeature {
    std::string_view name;
    std::string_view answer;
    std::string_view others;  // space-separated
    bool booleanValue;        // what (name) alone gives
};

constexpr DiscreteFeature kDiscreteFeatures[] = {
    {"any-hover", "none", "hover", false},
    {"any-pointer", "none", "coarse fine", false},
    {"color-gamut", "srgb", "p3 rec2020", true},
    {"device-posture", "continuous", "folded", true},
    {"display-mode", "browser",
     "fullscreen standalone minimal-ui window-controls-overlay picture-in-picture borderless "
     "tabbed",
     true},
    {"dynamic-range", "standard", "high", true},
    {"forced-colors", "none", "active", false},
    {"hover", "none", "hover", false},
    {"overflow-block", "scroll", "none paged", true},
    {"overflow-inline", "scroll", "none", true},
    {"pointer", "none", "coarse fine", false},
    {"prefers-color-scheme", "light", "dark", true},
    {"prefers-contrast", "no-preference", "less more custom", false},
    {"prefers-reduced-motion", "no-preference", "reduce", false},
    {"prefers-reduced-transparency", "no-preference", "reduce", false},
    {"scripting", "enabled", "none initial-only", true},
    {"update", "fast", "none slow", true},
};

bool InList(std::string_view list, std::string_view word) {
    while (!list.empty()) {
        const std::size_t space = list.find(' ');
        if (list.substr(0, space) == word) return true;
        if (space == std::string_view::npos) break;
        list.remove_prefix(space + 1);
    }
    return false;
}

enum class Comparison : unsigned char { kLess, kLessEqual, kGreater, kGreaterEqual, kEqual };

bool Compare(double actual, Comparison comparison, double value) {
    switch (comparison) {
        case Comparison::kLess: return actual < value;
        case Comparison::kLessEqual: return actual <= value;
        case Comparison::kGreater: return actual > value;
        case Comparison::kGreaterEqual: return actual >= value;
        case Comparison::kEqual: return actual == value;
    }
    return false;
}

Comparison Flip(Comparison comparison) {
    switch (comparison) {
        case Comparison::kLess: return Comparison::kGreater;
        case Comparison::kLessEqual: return Comparison::kGreaterEqual;
        case Comparison::kGreater: return Comparison::kLess;
        case Comparison::kGreaterEqual: return Comparison::kLessEqual;
        case Comparison::kEqual: return Comparison::kEqual;
    }
    return comparison;
}

// What a range feature compares, and the value it has.
enum class RangeType : unsigned char { kLength, kRatio, kResolution, kInteger, kNumber };

struct RangeFeature {
    RangeType type;
    double value;   // lengths in px, resolutions in dppx
    double height;  // ratios: value / height
};

class Evaluator {
public:
    Evaluator(const SyntaxParser& syntax, const MediaContext& media)
        : syntax_(syntax), tokens_(syntax.Tokens()), media_(media), math_(syntax, media) {}

    bool ListMatches(TokenRange range) const {
        if (syntax_.SkipWhitespace(range.begin, range.end) >= range.end) return true;
        bool any = false;
        std::size_t begin = range.begin;
        while (true) {
            std::size_t end = begin;
            while (end < range.end && tokens_[end].type != TokenType::kComma) {
                end = syntax_.SkipComponent(end, range.end);
            }
            any = QueryMatches(syntax_.ComponentStarts({begin, end})) || any;
            if (end >= range.end) break;
            begin = end + 1;
        }
        return any;
    }

private:
    bool QueryMatches(const std::vector<std::size_t>& items) const {
        if (items.empty()) return false;
        const Token& first = tokens_[items[0]];
        const bool startsCondition = first.type != TokenType::kIdent ||
                                     (syntax_.IsIdent(items[0], "not") && items.size() > 1 &&
                                      tokens_[items[1]].type != TokenType::kIdent);
        if (startsCondition) {
            const std::optional<Kleene> result = Condition(items, 0, true);
            return result == Kleene::kTrue;
        }
        std::size_t k = 0;
        bool negate = false;
        if (syntax_.IsIdent(items[0], "not") || syntax_.IsIdent(items[0], "only")) {
            negate = syntax_.IsIdent(items[0], "not");
            k = 1;
        }
        if (k >= items.size() || tokens_[items[k]].type != TokenType::kIdent) return false;
        const std::string type = Lowered(tokens_.Value(tokens_[items[k]]));
        if (type == "only" || type == "not" || type == "and" || type == "or" || type == "layer") {
            return false;
        }
        Kleene result = FromBool(type == "all" || type == "screen");
        if (k + 1 < items.size()) {
            if (!syntax_.IsIdent(items[k + 1], "and")) return false;
            const std::optional<Kleene> condition = Condition(items, k + 2, false);
            if (!condition) return false;
            result = And(result, *condition);
        }
        if (negate) result = Not(result);
        return result == Kleene::kTrue;
    }

    // <media-condition> from items[start]; nothing when it does not parse.
    std::optional<Kleene> Condition(const std::vector<std::size_t>& items, std::size_t start,
                                    bool allowOr) const {
        if (start >= items.size()) return std::nullopt;
        if (syntax_.IsIdent(items[start], "not")) {
            if (start + 2 != items.size()) return std::nullopt;
            const std::optional<Kleene> inner = InParens(items[start + 1]);
            if (!inner) return std::nullopt;
            return Not(*inner);
        }
        std::optional<Kleene> result = InParens(items[start]);
        if (!result) return std::nullopt;
        std::string connector;
        for (std::size_t k = start + 1; k < items.size(); k += 2) {
            if (k + 1 >= items.size() || tokens_[items[k]].type != TokenType::kIdent) {
                return std::nullopt;
            }
            const std::string word = Lowered(tokens_.Value(tokens_[items[k]]));
            if ((word != "and" && word != "or") || (word == "or" && !allowOr)) return std::nullopt;
            if (!connector.empty() && connector != word) return std::nullopt;
            connector = word;
            const std::optional<Kleene> next = InParens(items[k + 1]);
            if (!next) return std::nullopt;
            result = word == "and" ? And(*result, *next) : Or(*result, *next);
        }
        return result;
    }

    // <media-in-parens>: a condition or a feature in parentheses, or
    // anything else in parentheses or a function, which is unknown.
    std::optional<Kleene> InParens(std::size_t index) const {
        const DepthGuard guard(depth_);
        if (depth_ > kMaxDepth) return std::nullopt;
        const Token& token = tokens_[index];
        if (token.type == TokenType::kFunction) return Kleene::kUnknown;
        if (token.type != TokenType::kOpenParen) return std::nullopt;
        const std::size_t after = syntax_.SkipComponent(index, tokens_.size());
        const std::size_t close = syntax_.ClosesBlock(after - 1) ? after - 1 : after;
        const std::vector<std::size_t> inner = syntax_.ComponentStarts({index + 1, close});
        if (inner.empty()) return Kleene::kUnknown;
        if (tokens_[inner[0]].type == TokenType::kOpenParen || syntax_.IsIdent(inner[0], "not")) {
            const std::optional<Kleene> condition = Condition(inner, 0, true);
            return condition ? *condition : Kleene::kUnknown;
        }
        return Feature(inner);
    }

    // The comparison at items[k]: "<", "<=", ">", ">=" or "=", written
    // without space inside.
    std::optional<Comparison> ComparisonAt(const std::vector<std::size_t>& items, std::size_t k,
                                           std::size_t& width) const {
        const Token& token = tokens_[items[k]];
        if (token.type != TokenType::kDelim) return std::nullopt;
        const bool equalFollows = k + 1 < items.size() && items[k + 1] == items[k] + 1 &&
                                  tokens_[items[k + 1]].type == TokenType::kDelim &&
                                  tokens_[items[k + 1]].delim == '=';
        width = 1;
        switch (token.delim) {
            case '=': return Comparison::kEqual;
            case '<':
                if (equalFollows) width = 2;
                return equalFollows ? Comparison::kLessEqual : Comparison::kLess;
            case '>':
                if (equalFollows) width = 2;
                return equalFollows ? Comparison::kGreaterEqual : Comparison::kGreater;
            default: return std::nullopt;
        }
    }

    Kleene Feature(const std::vector<std::size_t>& items) const {
        // (name)
        if (items.size() == 1) {
            if (tokens_[items[0]].type != TokenType::kIdent) return Kleene::kUnknown;
            return Boolean(Lowered(tokens_.Value(tokens_[items[0]])));
        }
        // (name: value)
        if (tokens_[items[0]].type == TokenType::kIdent &&
            tokens_[items[1]].type == TokenType::kColon) {
            return Plain(Lowered(tokens_.Value(tokens_[items[0]])), items, 2);
        }
        // Range forms: split at the comparisons.
        std::vector<std::pair<std::size_t, std::size_t>> parts;  // [first, last) of items
        std::vector<Comparison> comparisons;
        std::size_t start = 0;
        for (std::size_t k = 0; k < items.size();) {
            std::size_t width = 0;
            const std::optional<Comparison> comparison = ComparisonAt(items, k, width);
            if (!comparison) {
                ++k;
                continue;
            }
            parts.emplace_back(start, k);
            comparisons.push_back(*comparison);
            k += width;
            start = k;
        }
        parts.emplace_back(start, items.size());
        for (const auto& [first, last] : parts) {
            if (first >= last) return Kleene::kUnknown;
        }
        const auto nameOf = [&](std::size_t part) -> std::optional<std::string> {
            const auto [first, last] = parts[part];
            if (last - first != 1 || tokens_[items[first]].type != TokenType::kIdent) {
                return std::nullopt;
            }
            return Lowered(tokens_.Value(tokens_[items[first]]));
        };
        if (comparisons.size() == 1) {
            if (const auto name = nameOf(0)) {
                return Range(*name, comparisons[0], items, parts[1]);
            }
            if (const auto name = nameOf(1)) {
                return Range(*name, Flip(comparisons[0]), items, parts[0]);
            }
            return Kleene::kUnknown;
        }
        if (comparisons.size() == 2) {
            const auto name = nameOf(1);
            const bool less =
                (comparisons[0] == Comparison::kLess || comparisons[0] == Comparison::kLessEqual) &&
                (comparisons[1] == Comparison::kLess || comparisons[1] == Comparison::kLessEqual);
            const bool greater = (comparisons[0] == Comparison::kGreater ||
                                  comparisons[0] == Comparison::kGreaterEqual) &&
                                 (comparisons[1] == Comparison::kGreater ||
                                  comparisons[1] == Comparison::kGreaterEqual);
            if (!name || (!less && !greater)) return Kleene::kUnknown;
            return And(Range(*name, Flip(comparisons[0]), items, parts[0]),
                       Range(*name, comparisons[1], items, parts[2]));
        }
        return Kleene::kUnknown;
    }

    std::optional<RangeFeature> FindRange(std::string_view name) const {
        const double width = media_.width;
        const double height = media_.height;
        const double deviceWidth = media_.deviceWidth > 0 ? media_.deviceWidth : width;
        const double deviceHeight = media_.deviceHeight > 0 ? media_.deviceHeight : height;
        if (name == "width") return RangeFeature{RangeType::kLength, width, 1};
        if (name == "height") return RangeFeature{RangeType::kLength, height, 1};
        if (name == "device-width") return RangeFeature{RangeType::kLength, deviceWidth, 1};
        if (name == "device-height") return RangeFeature{RangeType::kLength, deviceHeight, 1};
        if (name == "aspect-ratio") return RangeFeature{RangeType::kRatio, width, height};
        if (name == "device-aspect-ratio") {
            return RangeFeature{RangeType::kRatio, deviceWidth, deviceHeight};
        }
        if (name == "resolution") return RangeFeature{RangeType::kResolution, 1, 1};
        if (name == "-webkit-device-pixel-ratio") return RangeFeature{RangeType::kNumber, 1, 1};
        if (name == "color") return RangeFeature{RangeType::kInteger, 8, 1};
        if (name == "color-index" || name == "monochrome") {
            return RangeFeature{RangeType::kInteger, 0, 1};
        }
        if (name == "horizontal-viewport-segments" || name == "vertical-viewport-segments") {
            return RangeFeature{RangeType::kInteger, 1, 1};
        }
        return std::nullopt;
    }

    Kleene Boolean(const std::string& name) const {
        if (const auto range = FindRange(name)) return FromBool(range->value != 0);
        for (const DiscreteFeature& feature : kDiscreteFeatures) {
            if (feature.name == name) return FromBool(feature.booleanValue);
        }
        if (name == "orientation" || name == "-webkit-transform-3d") return Kleene::kTrue;
        if (name == "grid") return Kleene::kFalse;
        return Kleene::kUnknown;
    }

    Kleene Plain(const std::string& name, const std::vector<std::size_t>& items,
                 std::size_t valueStart) const {
        const std::pair<std::size_t, std::size_t> value{valueStart, items.size()};
        if (valueStart >= items.size()) return Kleene::kUnknown;
        if (name.starts_with("min-") || name.starts_with("max-")) {
            const Comparison comparison =
                name.starts_with("min-") ? Comparison::kGreaterEqual : Comparison::kLessEqual;
            return Range(name.substr(4), comparison, items, value);
        }
        if (name.starts_with("-webkit-min-") || name.starts_with("-webkit-max-")) {
            const Comparison comparison = name.starts_with("-webkit-min-")
                                              ? Comparison::kGreaterEqual
                                              : Comparison::kLessEqual;
            const std::string base = "-webkit-" + name.substr(12);
            if (base != "-webkit-device-pixel-ratio") return Kleene::kUnknown;
            return Range(base, comparison, items, value);
        }
        if (FindRange(name)) return Range(name, Comparison::kEqual, items, value);
        // Discrete features take one identifier; grid takes 0 or 1.
        if (value.second - value.first != 1) return Kleene::kUnknown;
        const Token& token = tokens_[items[value.first]];
        if (name == "grid") {
            if (token.type != TokenType::kNumber || !token.flag) return Kleene::kUnknown;
            if (token.number != 0 && token.number != 1) return Kleene::kUnknown;
            return FromBool(token.number == 0);
        }
        if (token.type != TokenType::kIdent) return Kleene::kUnknown;
        const std::string word = Lowered(tokens_.Value(token));
        if (name == "orientation") {
            if (word != "portrait" && word != "landscape") return Kleene::kUnknown;
            const bool portrait = media_.height >= media_.width;
            return FromBool((word == "portrait") == portrait);
        }
        for (const DiscreteFeature& feature : kDiscreteFeatures) {
            if (feature.name != name) continue;
            if (word == feature.answer) return Kleene::kTrue;
            return InList(feature.others, word) ? Kleene::kFalse : Kleene::kUnknown;
        }
        return Kleene::kUnknown;
    }

    // A range feature compared with the value in items[part): the feature
    // stands on the left.
    Kleene Range(const std::string& name, Comparison comparison,
                 const std::vector<std::size_t>& items,
                 std::pair<std::size_t, std::size_t> part) const {
        const std::optional<RangeFeature> feature = FindRange(name);
        if (!feature) return Kleene::kUnknown;
        std::vector<std::size_t> value(items.begin() + static_cast<std::ptrdiff_t>(part.first),
                                       items.begin() + static_cast<std::ptrdiff_t>(part.second));
        if (feature->type == RangeType::kRatio) {
            const std::optional<std::pair<double, double>> ratio = Ratio(value);
            if (!ratio) return Kleene::kUnknown;
            // Cross-multiplied, so 1/0 is infinitely wide and exact ratios stay exact.
            return FromBool(Compare(feature->value * ratio->second, comparison,
                                    ratio->first * feature->height));
        }
        if (value.size() != 1) return Kleene::kUnknown;
        const std::optional<MathValue> number = math_.Evaluate(value[0]);
        if (!number) return Kleene::kUnknown;
        switch (feature->type) {
            case RangeType::kLength:
                if (number->kind != MathValue::Kind::kLength &&
                    !(number->kind == MathValue::Kind::kNumber && number->value == 0 &&
                      tokens_[value[0]].type == TokenType::kNumber)) {
                    return Kleene::kUnknown;
                }
                break;
            case RangeType::kResolution:
                if (number->kind != MathValue::Kind::kResolution) return Kleene::kUnknown;
                break;
            case RangeType::kInteger:
                if (number->kind != MathValue::Kind::kNumber || !number->integer) {
                    return Kleene::kUnknown;
                }
                break;
            case RangeType::kNumber:
                if (number->kind != MathValue::Kind::kNumber) return Kleene::kUnknown;
                break;
            case RangeType::kRatio: break;
        }
        return FromBool(Compare(feature->value, comparison, number->value));
    }

    // <ratio>: a number, or two numbers with "/" between; never negative.
    std::optional<std::pair<double, double>> Ratio(const std::vector<std::size_t>& value) const {
        const auto number = [&](std::size_t index) -> std::optional<double> {
            const std::optional<MathValue> result = math_.Evaluate(index);
            if (!result || result->kind != MathValue::Kind::kNumber || result->value < 0) {
                return std::nullopt;
            }
            return result->value;
        };
        if (value.size() == 1) {
            const auto first = number(value[0]);
            if (!first) return std::nullopt;
            return std::pair{*first, 1.0};
        }
        if (value.size() != 3 || tokens_[value[1]].type != TokenType::kDelim ||
            tokens_[value[1]].delim != '/') {
            return std::nullopt;
        }
        const auto first = number(value[0]);
        const auto second = number(value[2]);
        if (!first || !second) return std::nullopt;
        if (*first == 0 && *second == 0) return std::nullopt;
        return std::pair{*first, *second};
    }

    const SyntaxParser& syntax_;
    const TokenList& tokens_;
    MediaContext media_;
    MathEvaluator math_;
    mutable int depth_ = 0;
};

}  // namespace

bool MediaQueryListMatches(const SyntaxParser& syntax, TokenRange range,
                           const MediaContext& media) {
    return Evaluator(syntax, media).ListMatches(range);
}

}  // namespace tintframe::css
