#include "legibility/css/math_value.h"
#include "legibility/css/math/names.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "legibility/css/math/evaluate.h"
#include "legibility/css/math/parser.h"
#include "legibility/css/math/resolver.h"
#include "legibility/css/token_list_cursor.h"
#include "text/ascii.h"

namespace tintframe::css {
namespace {

using Kind = MathValue::Kind;
using math::Numeric;

struct FontUnit {
    std::string_view name;
    double px;
};

// Headless Chromium's default font gives 1ex = 9px, 1ch = 10.18px,
// 1cap = 12px and a normal line height of 19px.
constexpr FontUnit kFontUnits[] = {
    {"em", 16},  {"rem", 16},  {"ex", 9},  {"rex", 9},  {"ch", 10.18}, {"rch", 10.18},
    {"cap", 12}, {"rcap", 12}, {"ic", 16}, {"ric", 16}, {"lh", 19},    {"rlh", 19},
};

// The page's units as a media query has them; no percentages.
class MediaResolver : public math::Resolver {
public:
    explicit MediaResolver(const MediaContext& media) : media_(media) {}

    std::optional<Numeric> Dimension(double number, std::string_view unit) const override {
        // Viewport units: every kind (small, large, dynamic, container) is
        // the viewport here.
        const double width = media_.width / 100.0;
        const double height = media_.height / 100.0;
        std::string_view base = unit;
        if (base.size() > 2 && (base[0] == 's' || base[0] == 'l' || base[0] == 'd') &&
            base[1] == 'v') {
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
        if (factor != 0) return Numeric::Of(number * factor, Numeric::kLength);
        for (const FontUnit& font : kFontUnits) {
            if (math::SameName(font.name, unit))
                return Numeric::Of(number * font.px, Numeric::kLength);
        }
        return Resolver::Dimension(number, unit);
    }
    std::optional<Numeric> Percentage(double) const override { return std::nullopt; }

private:
    const MediaContext& media_;
};

std::optional<MathValue> Kept(const std::optional<Numeric>& value) {
    if (!value) return std::nullopt;
    Kind kind = Kind::kOther;
    if (value->IsNumber()) kind = Kind::kNumber;
    if (value->IsLength()) kind = Kind::kLength;
    if (value->IsResolution()) kind = Kind::kResolution;
    return MathValue{kind, value->value, false};
}

}  // namespace

std::optional<MathValue> MathEvaluator::Evaluate(std::size_t index) const {
    const Token& token = tokens_[index];
    const MediaResolver resolver(media_);
    switch (token.type) {
        case TokenType::kNumber: return MathValue{Kind::kNumber, token.number, token.flag};
        case TokenType::kDimension: {
            char buffer[16];
            return Kept(resolver.Dimension(
                token.number, TokenListCursor::Lowered(tokens_.Value(token), buffer, 16)));
        }
        case TokenType::kFunction: {
            TokenListCursor cursor(syntax_, {index, tokens_.size()});
            cursor.Next();
            TokenListCursor args = cursor.Block();
            math::Tree tree;
            math::Parser<TokenListCursor> parser(tree, resolver);
            std::optional<MathValue> value =
                Kept(math::Evaluate(tree, parser.Function(tokens_.Value(token), args, 1)));
            if (!value) return std::nullopt;
            // A calculation that comes to NaN is 0, as CSS Values 4 has it.
            if (std::isnan(value->value)) value->value = 0;
            value->integer =
                value->kind == Kind::kNumber && value->value == std::floor(value->value);
            return value;
        }
        default: return std::nullopt;
    }
}

}  // namespace tintframe::css
