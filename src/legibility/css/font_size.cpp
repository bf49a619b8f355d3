#include "legibility/css/font_size.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "legibility/css/math/evaluate.h"
#include "legibility/css/math/parser.h"
#include "legibility/css/math/resolver.h"
#include "legibility/css/syntax_parser.h"
#include "legibility/css/token_list_cursor.h"
#include "legibility/css/tokenizer.h"
#include "legibility/css/value_pieces.h"
#include "text/ascii.h"

namespace tintframe::css {
namespace {

// The sizes Chromium gives the keywords at its default font sizes, 16 px
// proportional and 13 px monospace.
constexpr std::array<float, 8> kProportional = {9, 10, 13, 16, 18, 24, 32, 48};
constexpr std::array<float, 8> kMonospace = {9, 9, 10, 13, 16, 20, 26, 40};
constexpr std::array<std::string_view, 8> kKeywordNames = {
    "xx-small", "x-small", "small", "medium", "large", "x-large", "xx-large", "xxx-large"};

// A length as a sum of its parts: the font-relative part in ems of the
// parent's size, and the rest in pixels.
struct Length {
    double em = 0;
    double px = 0;
};

std::optional<Length> UnitLength(const value::Dimension& d, const FontSizeContext& context) {
    const std::string_view unit = d.unit;
    const auto is = [&](std::string_view name) { return ascii::EqualIgnoringCase(unit, name); };
    const double n = d.number;
    if (unit.empty()) {
        if (n == 0) return Length{};
        if (context.quirksMode) return Length{0, n};
        return std::nullopt;
    }
    if (unit == "%") return Length{n / 100, 0};
    if (is("em")) return Length{n, 0};
    // Without the real font's metrics, x and 0 are taken as half an em, as
    // CSS Values does where they are unknown.
    if (is("ex") || is("ch")) return Length{n / 2, 0};
    if (is("rem")) return Length{0, n * context.rootPx};
    if (is("px")) return Length{0, n};
    if (is("pt")) return Length{0, n * 4 / 3};
    if (is("pc")) return Length{0, n * 16};
    if (is("in")) return Length{0, n * 96};
    if (is("cm")) return Length{0, n * 96 / 2.54};
    if (is("mm")) return Length{0, n * 96 / 25.4};
    if (is("q")) return Length{0, n * 96 / 101.6};
    if (is("vw")) return Length{0, n * context.viewportWidth / 100};
    if (is("vh")) return Length{0, n * context.viewportHeight / 100};
    if (is("vmin"))
        return Length{0, n * std::min(context.viewportWidth, context.viewportHeight) / 100};
    if (is("vmax"))
        return Length{0, n * std::max(context.viewportWidth, context.viewportHeight) / 100};
    return std::nullopt;
}

// The largest font size Chromium gives, where a calculation comes to infinity.
constexpr double kLargestSize = 10000;

// The units of a calculation in a font size, in pixels of the parent's
// size; percentages stay percentages or are taken as pixels too.
class FontResolver : public math::Resolver {
public:
    FontResolver(const FontSizeContext& context, bool percentAsLength)
        : context_(context), percentAsLength_(percentAsLength) {
        context_.quirksMode = false;  // a number in a calculation is a number
    }

    std::optional<math::Numeric> Dimension(double number, std::string_view unit) const override {
        if (const auto length = UnitLength({number, unit}, context_)) return Pixels(*length);
        // Angles and the like, for sin() and the rest.
        const auto other = Resolver::Dimension(number, unit);
        if (other && other->IsLength()) return std::nullopt;
        return other;
    }
    std::optional<math::Numeric> Percentage(double number) const override {
        if (!percentAsLength_) return Resolver::Percentage(number);
        return Pixels(*UnitLength({number, "%"}, context_));
    }

private:
    math::Numeric Pixels(const Length& length) const {
        return math::Numeric::Of(context_.parent.px * length.em + length.px,
                                 math::Numeric::kLength);
    }

    FontSizeContext context_;
    bool percentAsLength_;
};

// A math function's value as a font size. As in Chromium, a calculation is
// a size in pixels, however relative its parts, unless it is a percentage
// alone: that one is relative to the parent's size as 150% is.
std::optional<Length> MathLength(std::string_view text, const FontSizeContext& context) {
    const TokenList tokens = Tokenize(text, ShiftJisCodePage());
    const SyntaxParser syntax(tokens);
    TokenListCursor cursor(syntax, syntax.All());
    const math::Token name = cursor.Next();
    if (name.kind != math::Token::Kind::kFunction) return std::nullopt;
    const TokenListCursor args = cursor.Block();
    if (cursor.Peek().kind != math::Token::Kind::kEnd) return std::nullopt;
    const auto evaluate = [&](bool percentAsLength) {
        TokenListCursor in = args;
        math::Tree tree;
        const FontResolver resolver(context, percentAsLength);
        math::Parser<TokenListCursor> parser(tree, resolver);
        return math::Evaluate(tree, parser.Function(name.name, in, 1));
    };
    std::optional<math::Numeric> value = evaluate(false);
    // 50% + 2px adds up only once the percentage is a length.
    if (!value || value->IsPercentage()) {
        if (value && std::isfinite(value->value)) return Length{value->value / 100, 0};
        value = evaluate(true);
    }
    if (!value || !value->IsLength()) return std::nullopt;
    // NaN is 0, as CSS Values 4 has it; infinity the largest size.
    if (std::isnan(value->value)) return Length{};
    if (std::isinf(value->value)) return Length{0, value->value > 0 ? kLargestSize : 0};
    return Length{0, value->value};
}

FontSize FromLength(const Length& length, const FontSizeContext& context) {
    const FontSize& parent = context.parent;
    if (length.px == 0 && parent.keyword >= 0) {
        // Relative to a keyword size: stays that keyword, scaled.
        const float factor = static_cast<float>(parent.factor * length.em);
        return {KeywordFontSize(parent.keyword, context.monospace) * factor, parent.keyword,
                factor};
    }
    const double px = parent.px * length.em + length.px;
    return {static_cast<float>(px), -1, 1};
}

}  // namespace

float KeywordFontSize(int keyword, bool monospace) {
    return (monospace ? kMonospace : kProportional)[static_cast<std::size_t>(keyword)];
}

FontSize RefitFontSize(FontSize size, bool monospace) {
    if (size.keyword >= 0) size.px = KeywordFontSize(size.keyword, monospace) * size.factor;
    return size;
}

std::string_view FontSizeKeywordName(int keyword) {
    return kKeywordNames[static_cast<std::size_t>(keyword)];
}

std::optional<FontSize> ComputeFontSize(std::string_view text, const FontSizeContext& context) {
    text = ascii::Trim(text);
    for (std::size_t k = 0; k < kKeywordNames.size(); ++k) {
        if (ascii::EqualIgnoringCase(text, kKeywordNames[k])) {
            const int keyword = static_cast<int>(k);
            return FontSize{KeywordFontSize(keyword, context.monospace),
                            static_cast<std::int8_t>(keyword), 1};
        }
    }
    // Chromium scales by 1.2 either way, whatever keyword the parent has.
    if (ascii::EqualIgnoringCase(text, "larger")) return FromLength({1.2, 0}, context);
    if (ascii::EqualIgnoringCase(text, "smaller")) return FromLength({1 / 1.2, 0}, context);
    std::optional<Length> length;
    // A math function's name comes first; a length starts with a digit,
    // a point or a sign, and is not searched for a parenthesis.
    const bool math = !text.empty() && ascii::Lower(text[0]) >= 'a' &&
                      ascii::Lower(text[0]) <= 'z' && text.find('(') != std::string_view::npos;
    if (math) {
        length = MathLength(text, context);
    } else if (const auto dimension = value::ParseDimension(text)) {
        length = UnitLength(*dimension, context);
    }
    if (!length) return std::nullopt;
    // A negative size is invalid as written; a calculation clamps to zero.
    if (!math && (length->em < 0 || length->px < 0)) return std::nullopt;
    FontSize size = FromLength(*length, context);
    if (size.px < 0) size = {0, -1, 1};
    return size;
}

std::optional<int> LegacyFontSizeKeyword(std::string_view value) {
    std::size_t i = 0;
    while (i < value.size() && ascii::IsSpace(value[i])) ++i;
    enum class Mode { kAbsolute, kPlus, kMinus } mode = Mode::kAbsolute;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) {
        mode = value[i] == '+' ? Mode::kPlus : Mode::kMinus;
        ++i;
    }
    int number = 0;
    bool digits = false;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        number = std::min(number * 10 + (value[i] - '0'), 100);
        digits = true;
    }
    if (!digits) return std::nullopt;
    if (mode == Mode::kPlus) number = 3 + number;
    if (mode == Mode::kMinus) number = 3 - number;
    number = std::clamp(number, 1, 7);
    return number;  // 1 x-small ... 7 xxx-large: the keyword numbers of FontSize
}

std::optional<int> ComputeFontWeight(std::string_view text, int parentWeight) {
    text = ascii::Trim(text);
    if (ascii::EqualIgnoringCase(text, "normal")) return 400;
    if (ascii::EqualIgnoringCase(text, "bold")) return 700;
    // CSS Fonts' table for relative weights.
    if (ascii::EqualIgnoringCase(text, "bolder")) {
        if (parentWeight < 350) return 400;
        if (parentWeight < 550) return 700;
        return std::max(parentWeight, 900);
    }
    if (ascii::EqualIgnoringCase(text, "lighter")) {
        if (parentWeight < 100) return parentWeight;
        if (parentWeight < 550) return 100;
        if (parentWeight < 750) return 400;
        return 700;
    }
    const auto dimension = value::ParseDimension(text);
    if (!dimension || !dimension->unit.empty() || dimension->number < 1 ||
        dimension->number > 1000) {
        return std::nullopt;
    }
    return static_cast<int>(std::lround(dimension->number));
}

}  // namespace tintframe::css
