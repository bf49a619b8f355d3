// Font sizes and weights as Chromium computes them (checked with
// getComputedStyle in headless Chromium on the page the program writes, a
// quirks-mode page).
#include "legibility/css/font_size.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace tintframe::css {
namespace {

struct SizeCase {
    std::string value;
    FontSize parent;
    bool monospace;
    float px;  // none when NAN
};

void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.value << " in " << c.parent.px << "px" << (c.monospace ? " monospace" : "");
}

constexpr FontSize kMedium{16, 3, 1};
constexpr FontSize kSmall{13, 2, 1};
constexpr FontSize kTwenty{20, -1, 1};

class FontSizeTable : public testing::TestWithParam<SizeCase> {};

TEST_P(FontSizeTable, ComputesAsChromium) {
    const SizeCase& c = GetParam();
    FontSizeContext context;
    context.parent = RefitFontSize(c.parent, c.monospace);
    context.monospace = c.monospace;
    context.quirksMode = true;
    const auto size = ComputeFontSize(c.value, context);
    if (std::isnan(c.px)) {
        EXPECT_FALSE(size.has_value());
    } else {
        ASSERT_TRUE(size.has_value());
        EXPECT_NEAR(size->px, c.px, 0.01);
    }
}

INSTANTIATE_TEST_SUITE_P(
    KeywordsUnitsAndQuirks, FontSizeTable,
    testing::Values(
        SizeCase{"xx-small", kMedium, false, 9}, SizeCase{"x-small", kMedium, false, 10},
        SizeCase{"small", kMedium, false, 13}, SizeCase{"medium", kMedium, false, 16},
        SizeCase{"large", kMedium, false, 18}, SizeCase{"x-large", kMedium, false, 24},
        SizeCase{"XX-Large", kMedium, false, 32}, SizeCase{"xxx-large", kMedium, false, 48},
        // <code> and <pre> take the monospace table.
        SizeCase{"xx-small", kMedium, true, 9}, SizeCase{"x-small", kMedium, true, 9},
        SizeCase{"small", kMedium, true, 10}, SizeCase{"medium", kMedium, true, 13},
        SizeCase{"large", kMedium, true, 16}, SizeCase{"x-large", kMedium, true, 20},
        SizeCase{"xx-large", kMedium, true, 26}, SizeCase{"xxx-large", kMedium, true, 40},
        // em and % on a keyword size stay with the keyword: 2em in <code> is 26.
        SizeCase{"2em", kMedium, true, 26}, SizeCase{"2em", kMedium, false, 32},
        SizeCase{"150%", kTwenty, false, 30}, SizeCase{"larger", kMedium, false, 19.2f},
        SizeCase{"smaller", kMedium, false, 13.3333f}, SizeCase{"1.17em", kMedium, false, 18.72f},
        SizeCase{"12pt", kMedium, false, 16}, SizeCase{"1in", kMedium, false, 96},
        SizeCase{"2.54cm", kMedium, false, 96}, SizeCase{"1pc", kMedium, false, 16},
        SizeCase{"10mm", kMedium, false, 37.795f}, SizeCase{"1rem", kTwenty, false, 16},
        SizeCase{"10vw", kMedium, false, 128}, SizeCase{"5vh", kMedium, false, 36},
        // A unitless number is pixels in quirks mode.
        SizeCase{"20", kMedium, false, 20}, SizeCase{"0", kMedium, false, 0},
        SizeCase{"calc(1em + 4px)", kMedium, false, 20},
        SizeCase{"calc(2 * 12px)", kMedium, false, 24},
        SizeCase{"calc((10px + 2px) * 2)", kMedium, false, 24},
        // Not sizes: dropped, and the earlier value applies.
        SizeCase{"-2px", kMedium, false, NAN}, SizeCase{"big", kMedium, false, NAN},
        SizeCase{"12 px", kMedium, false, NAN}, SizeCase{"12deg", kMedium, false, NAN},
        SizeCase{"", kMedium, false, NAN}, SizeCase{"calc(1px * 1px)", kMedium, false, NAN},
        SizeCase{"calc(2)", kMedium, false, NAN}, SizeCase{"1e1px", kSmall, false, 10}));

// The math functions in a <span> under a 16 px body, as headless Chromium
// computes them: x / 0 is infinity, which is the largest size, 10000 px;
// NaN and what comes out negative are 0.
INSTANTIATE_TEST_SUITE_P(
    MathFunctions, FontSizeTable,
    testing::Values(
        SizeCase{"min(20px, 2em)", kMedium, false, 20},
        SizeCase{"max(20px, 2em)", kMedium, false, 32},
        SizeCase{"clamp(10px, 5em, 40px)", kMedium, false, 40},
        SizeCase{"CALC(2EM)", kMedium, false, 32}, SizeCase{"calc(50% + 2px)", kMedium, false, 10},
        SizeCase{"calc(1.5 * 2em)", kMedium, false, 48},
        SizeCase{"calc(2em / 1em * 10px)", kMedium, false, 20},
        SizeCase{"calc(10px / 3)", kMedium, false, 3.3333f},
        SizeCase{"round(21px, 10px)", kMedium, false, 20},
        SizeCase{"calc(1px * sin(90deg) * 30)", kMedium, false, 30},
        SizeCase{"calc(e * 10px)", kMedium, false, 27.1828f},
        SizeCase{"abs(-20px)", kMedium, false, 20}, SizeCase{"mod(25px, 20px)", kMedium, false, 5},
        SizeCase{"calc(1vw*2)", kMedium, false, 25.6f},
        SizeCase{"calc(10px * sign(-5px))", kMedium, false, 0},
        SizeCase{"calc(10px - 2em)", kMedium, false, 0},
        SizeCase{"max(-5px, -10px)", kMedium, false, 0},
        SizeCase{"calc(10px / 0)", kMedium, false, 10000},
        SizeCase{"calc(2em / 0)", kMedium, false, 10000},
        SizeCase{"calc(infinity * 1px)", kMedium, false, 10000},
        SizeCase{"calc(-10px / 0)", kMedium, false, 0},
        SizeCase{"calc(0px / 0)", kMedium, false, 0},
        SizeCase{"calc(NaN * 1px)", kMedium, false, 0},
        // Not sizes: "+" needs white space around it; a number is no length.
        SizeCase{"calc(1em+4px)", kMedium, false, NAN}, SizeCase{"sign(-5px)", kMedium, false, NAN},
        SizeCase{"calc(1px + 0)", kMedium, false, NAN}, SizeCase{"calc(10)", kMedium, false, NAN},
        SizeCase{"calc(10px) 2px", kMedium, false, NAN},
        SizeCase{"calc(10px", kMedium, false, 10}));

// A calculation is pixels in Chromium however relative its parts, so
// <code style="font-size: calc(2em)"> under a 16 px body is 32 px where 2em
// alone is twice the monospace medium, 26 px; a percentage alone stays
// relative. The cascade gives the parent's own size and the element's family.
TEST(FontSize, CalculationsAreAbsoluteUnlessAPercentageAlone) {
    struct Case {
        std::string_view value;
        FontSize parent;
        float px;
    };
    constexpr FontSize kLarge{18, 4, 1};
    for (const Case& c :
         {Case{"2em", kMedium, 26}, Case{"calc(2em)", kMedium, 32},
          Case{"min(2em, 100px)", kMedium, 32}, Case{"max(2em)", kMedium, 32},
          Case{"calc(3em / 1.5)", kMedium, 32}, Case{"calc(1em + 4px)", kMedium, 20},
          Case{"clamp(1px, 2em, 100px)", kMedium, 32}, Case{"calc(200%)", kMedium, 26},
          Case{"calc(2em)", kLarge, 36}}) {
        FontSizeContext context;
        context.parent = c.parent;
        context.monospace = true;
        const auto size = ComputeFontSize(c.value, context);
        ASSERT_TRUE(size.has_value()) << c.value;
        EXPECT_NEAR(size->px, c.px, 0.01) << c.value;
    }
}

TEST(FontSize, DeepCalcIsRefusedNotRecursedInto) {
    FontSizeContext context;
    const std::string deep =
        "calc(" + std::string(100000, '(') + "1px" + std::string(100000, ')') + ")";
    EXPECT_FALSE(ComputeFontSize(deep, context).has_value());
    const std::string shallow = "calc(((2px)))";
    EXPECT_FLOAT_EQ(ComputeFontSize(shallow, context)->px, 2);
}

TEST(FontSize, KeepsItsKeywordWhenMonospaceChanges) {
    // A <span style="font-family:serif"> inside <code> is 16 px again.
    FontSizeContext context;
    context.monospace = true;
    const auto inCode = ComputeFontSize("medium", context);
    ASSERT_TRUE(inCode.has_value());
    EXPECT_FLOAT_EQ(inCode->px, 13);
    EXPECT_FLOAT_EQ(RefitFontSize(*inCode, false).px, 16);
    // A size from pixels does not change.
    EXPECT_FLOAT_EQ(RefitFontSize(kTwenty, true).px, 20);
}

struct LegacyCase {
    std::string value;
    int keyword;  // -1: none
};

class LegacyFontSizeTable : public testing::TestWithParam<LegacyCase> {};

TEST_P(LegacyFontSizeTable, MapsFontSizeAsChromium) {
    const auto keyword = LegacyFontSizeKeyword(GetParam().value);
    if (GetParam().keyword < 0) {
        EXPECT_FALSE(keyword.has_value());
    } else {
        ASSERT_TRUE(keyword.has_value());
        EXPECT_EQ(*keyword, GetParam().keyword);
        constexpr std::array<float, 8> kPixels = {0, 10, 13, 16, 18, 24, 32, 48};
        EXPECT_FLOAT_EQ(KeywordFontSize(*keyword, false),
                        kPixels[static_cast<std::size_t>(GetParam().keyword)]);
    }
}

INSTANTIATE_TEST_SUITE_P(OneToSevenAndRelative, LegacyFontSizeTable,
                         testing::Values(LegacyCase{"1", 1}, LegacyCase{"7", 7},
                                         LegacyCase{"+2", 5}, LegacyCase{"-5", 1},
                                         LegacyCase{"0", 1}, LegacyCase{"10", 7},
                                         LegacyCase{" 4px", 4}, LegacyCase{"+0", 3},
                                         LegacyCase{"", -1}, LegacyCase{"big", -1},
                                         LegacyCase{"+", -1}));

TEST(FontWeight, NumbersKeywordsAndRelativeWeights) {
    EXPECT_EQ(ComputeFontWeight("bold", 400), 700);
    EXPECT_EQ(ComputeFontWeight("normal", 700), 400);
    EXPECT_EQ(ComputeFontWeight("650", 400), 650);
    EXPECT_EQ(ComputeFontWeight("bolder", 400), 700);  // <b>
    EXPECT_EQ(ComputeFontWeight("bolder", 700), 900);  // <b><b>
    EXPECT_EQ(ComputeFontWeight("bolder", 300), 400);
    EXPECT_EQ(ComputeFontWeight("lighter", 700), 400);
    EXPECT_EQ(ComputeFontWeight("lighter", 400), 100);
    EXPECT_FALSE(ComputeFontWeight("0", 400).has_value());
    EXPECT_FALSE(ComputeFontWeight("1001", 400).has_value());
    EXPECT_FALSE(ComputeFontWeight("heavy", 400).has_value());
    EXPECT_FALSE(ComputeFontWeight("700px", 400).has_value());
}

}  // namespace
}  // namespace tintframe::css
