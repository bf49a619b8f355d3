#include "legibility/css/list_marker.h"

#include "legibility/css/value_pieces.h"

namespace tintframe::css {
namespace {

struct CounterStyle {
    std::string_view name;
    ListStyleType type;
    std::u32string_view first;  // the representation of 1 and the suffix
};

// As CSS Counter Styles defines them and Chromium draws them; Chromium's
// square is U+25A0, where the standard suggests U+25AA.
constexpr CounterStyle kCounterStyles[] = {
    {"disc", ListStyleType::kDisc, U"\u2022 "},
    {"circle", ListStyleType::kCircle, U"\u25E6 "},
    {"square", ListStyleType::kSquare, U"\u25A0 "},
    {"disclosure-open", ListStyleType::kDisclosureOpen, U"\u25BE "},
    {"disclosure-closed", ListStyleType::kDisclosureClosed, U"\u25B8 "},
    {"decimal", ListStyleType::kDecimal, U"1. "},
    {"decimal-leading-zero", ListStyleType::kDecimalLeadingZero, U"01. "},
    {"lower-roman", ListStyleType::kLowerRoman, U"i. "},
    {"upper-roman", ListStyleType::kUpperRoman, U"I. "},
    {"lower-alpha", ListStyleType::kLowerAlpha, U"a. "},
    {"lower-latin", ListStyleType::kLowerAlpha, U"a. "},
    {"upper-alpha", ListStyleType::kUpperAlpha, U"A. "},
    {"upper-latin", ListStyleType::kUpperAlpha, U"A. "},
    {"lower-greek", ListStyleType::kLowerGreek, U"\u03B1. "},
    {"cjk-decimal", ListStyleType::kCjkDecimal, U"\u4E00\u3001"},
    {"cjk-ideographic", ListStyleType::kCjkIdeographic, U"\u4E00\u3001"},
    {"japanese-informal", ListStyleType::kCjkIdeographic, U"\u4E00\u3001"},
    {"simp-chinese-informal", ListStyleType::kCjkIdeographic, U"\u4E00\u3001"},
    {"trad-chinese-informal", ListStyleType::kCjkIdeographic, U"\u4E00\u3001"},
    {"japanese-formal", ListStyleType::kJapaneseFormal, U"\u58F1\u3001"},
    {"hiragana", ListStyleType::kHiragana, U"\u3042\u3001"},
    {"katakana", ListStyleType::kKatakana, U"\u30A2\u3001"},
    {"hiragana-iroha", ListStyleType::kHiraganaIroha, U"\u3044\u3001"},
    {"katakana-iroha", ListStyleType::kKatakanaIroha, U"\u30A4\u3001"},
    {"cjk-earthly-branch", ListStyleType::kCjkEarthlyBranch, U"\u5B50\u3001"},
    {"cjk-heavenly-stem", ListStyleType::kCjkHeavenlyStem, U"\u7532\u3001"},
};

}  // namespace

std::optional<ListStyleType> PredefinedCounterStyle(std::string_view name) {
    for (const CounterStyle& style : kCounterStyles) {
        if (value::IsKeyword(name, style.name)) return style.type;
    }
    return std::nullopt;
}

std::u32string_view FirstMarkerText(ListStyleType type) {
    for (const CounterStyle& style : kCounterStyles) {
        if (style.type == type) return style.first;
    }
    return {};
}

}  // namespace tintframe::css
