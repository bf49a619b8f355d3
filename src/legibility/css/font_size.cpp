#include "legibility/css/font_size.h"

#include <algorithm>
#include <array>
#include <cmath>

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

// calc() of lengths, percentages and numbers with + - * /, as far as a font
// size needs it. Products keep one side a plain number.
class CalcReader {
public:
    CalcReader(std::string_view text, const FontSizeContext& context)
        : text_(text), context_(context) {}

    // A sum; `number` says the result is a plain number, not a length.
    std::optional<Length> Sum(bool& number) {
        auto left = Product(number);
        while (left) {
            Space();
            if (pos_ >= text_.size() || (text_[pos_] != '+' && text_[pos_] != '-')) break;
            const bool minus = text_[pos_++] == '-';
            bool rightNumber = false;
            auto right = Product(rightNumber);
            if (!right || rightNumber != number) return std::nullopt;
            left->em += minus ? -right->em : right->em;
            left->px += minus ? -right->px : right->px;
        }
        return left;
    }
    bool AtEnd() {
        Space();
        return pos_ >= text_.size();
    }

private:
    void Space() {
        while (pos_ < text_.size() && ascii::IsSpace(text_[pos_])) ++pos_;
    }
    std::optional<Length> Product(bool& number) {
        auto left = Term(number);
        while (left) {
            Space();
            if (pos_ >= text_.size() || (text_[pos_] != '*' && text_[pos_] != '/')) break;
            const bool divide = text_[pos_++] == '/';
            bool rightNumber = false;
            auto right = Term(rightNumber);
            if (!right) return std::nullopt;
            if (divide) {
                if (!rightNumber || right->px == 0) return std::nullopt;
                left->em /= right->px;
                left->px /= right->px;
            } else if (rightNumber) {
                left->em *= right->px;
                left->px *= right->px;
            } else if (number) {
                const double k = left->px;
                *left = {right->em * k, right->px * k};
                number = false;
            } else {
                return std::nullopt;
            }
        }
        return left;
    }
    std::optional<Length> Term(bool& number) {
        Space();
        if (pos_ >= text_.size()) return std::nullopt;
        if (text_[pos_] == '(' || ascii::StartsWithIgnoringCase(text_.substr(pos_), "calc(")) {
            // Nesting past any real use is refused before it costs the stack.
            if (++depth_ > kMaxDepth) return std::nullopt;
            pos_ = text_.find('(', pos_) + 1;
            auto inner = Sum(number);
            --depth_;
            Space();
            if (!inner || pos_ >= text_.size() || text_[pos_] != ')') return std::nullopt;
            ++pos_;
            return inner;
        }
        std::size_t end = pos_;
        if (end < text_.size() && (text_[end] == '+' || text_[end] == '-')) ++end;
        while (end < text_.size()) {
            const char c = text_[end];
            const bool exponentSign = (c == '+' || c == '-') && end > pos_ &&
                                      ascii::Lower(text_[end - 1]) == 'e' && end >= 2 &&
                                      text_[end - 2] >= '0' && text_[end - 2] <= '9';
            if (ascii::IsSpace(c) || c == ')' || c == '*' || c == '/' ||
                ((c == '+' || c == '-') && !exponentSign)) {
                break;
            }
            ++end;
        }
        const auto dimension = value::ParseDimension(text_.substr(pos_, end - pos_));
        pos_ = end;
        if (!dimension) return std::nullopt;
        if (dimension->unit.empty()) {
            number = true;
            return Length{0, dimension->number};
        }
        number = false;
        FontSizeContext strict = context_;
        strict.quirksMode = false;
        return UnitLength(*dimension, strict);
    }

    static constexpr int kMaxDepth = 32;

    std::string_view text_;
    const FontSizeContext& context_;
    std::size_t pos_ = 0;
    int depth_ = 0;
};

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
    if (ascii::StartsWithIgnoringCase(text, "calc(")) {
        CalcReader reader(text, context);
        bool number = false;
        length = reader.Sum(number);
        if (!length || number || !reader.AtEnd()) return std::nullopt;
    } else if (const auto dimension = value::ParseDimension(text)) {
        length = UnitLength(*dimension, context);
    }
    if (!length) return std::nullopt;
    // A negative size is invalid as written; calc() clamps to zero.
    if (!ascii::StartsWithIgnoringCase(text, "calc(") && (length->em < 0 || length->px < 0)) {
        return std::nullopt;
    }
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
