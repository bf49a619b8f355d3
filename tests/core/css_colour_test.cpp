#include "legibility/colour/css_colour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>

#include "legibility/colour/blend.h"

// Every expected value here is headless Chromium's (156): the pixels it
// paints for the value as a box's background over black and over white, on a
// page whose text colour (which currentColor names) is rgb(10 100 200); or
// kInvalid where `color` does not take the value. Ask it again with
// tests/reference/chromium_colours.mjs paint --current='rgb(10 100 200)'.
// Colours within sRGB must come out exactly; colours converted from another
// space within one step per channel, as floating point rounds differently.

namespace tintframe {
namespace {

constexpr std::uint32_t kInvalid = 0xFFFFFFFF;
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
const ColourContext kPage{{10, 100, 200, 255}, false};

// Pieces joined by appending, as GCC 12 warns wrongly about
// "literal" + std::string at -O3.
std::string Cat(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (const std::string_view piece : pieces) text.append(piece);
    return text;
}

struct PaintCase {
    std::string value;
    std::uint32_t overBlack;  // 0xRRGGBB, or kInvalid
    std::uint32_t overWhite;
};

void PrintTo(const PaintCase& c, std::ostream* os) {
    *os << '"' << c.value << '"';
}

// The largest difference of one channel.
int Distance(Rgb painted, std::uint32_t expected) {
    const Rgb e = Unpacked(expected);
    return std::max({std::abs(painted.red - e.red), std::abs(painted.green - e.green),
                     std::abs(painted.blue - e.blue)});
}

void ExpectPainted(const PaintCase& c, int tolerance) {
    const auto colour = ParseCssColour(c.value, kPage);
    if (c.overBlack == kInvalid) {
        EXPECT_FALSE(colour.has_value());
        return;
    }
    ASSERT_TRUE(colour.has_value());
    const Rgb overBlack = Over(*colour, kBlack);
    const Rgb overWhite = Over(*colour, kWhite);
    EXPECT_LE(Distance(overBlack, c.overBlack), tolerance) << HexText(overBlack);
    EXPECT_LE(Distance(overWhite, c.overWhite), tolerance) << HexText(overWhite);
}

class ExactColours : public testing::TestWithParam<PaintCase> {};

TEST_P(ExactColours, PaintAsChromiumPaintsThem) {
    ExpectPainted(GetParam(), 0);
}

class ConvertedColours : public testing::TestWithParam<PaintCase> {};

TEST_P(ConvertedColours, PaintWithinAStepOfChromium) {
    ExpectPainted(GetParam(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Hex, ExactColours,
    testing::Values(
        PaintCase{"#f80", 0xFF8800, 0xFF8800}, PaintCase{"#FF8000", 0xFF8000, 0xFF8000},
        PaintCase{"#ff8000", 0xFF8000, 0xFF8000}, PaintCase{"#F80F", 0xFF8800, 0xFF8800},
        PaintCase{"#f808", 0x884900, 0xFFC077}, PaintCase{"#ff800080", 0x804000, 0xFFBF7F},
        PaintCase{"#ff00", 0x000000, 0xFFFFFF}, PaintCase{"#12345678", 0x081828, 0x8F9FAF},
        PaintCase{"#abc", 0xAABBCC, 0xAABBCC}, PaintCase{"  #abc\t", 0xAABBCC, 0xAABBCC},
        PaintCase{"#\\66 00", 0xFF0000, 0xFF0000}, PaintCase{"#ff800", kInvalid, kInvalid},
        PaintCase{"#ff80000", kInvalid, kInvalid}, PaintCase{"#GG8000", kInvalid, kInvalid},
        PaintCase{"# ff8000", kInvalid, kInvalid}, PaintCase{"#", kInvalid, kInvalid},
        PaintCase{"ff8000", kInvalid, kInvalid}));

INSTANTIATE_TEST_SUITE_P(
    Keywords, ExactColours,
    testing::Values(
        PaintCase{"red", 0xFF0000, 0xFF0000}, PaintCase{"RED", 0xFF0000, 0xFF0000},
        PaintCase{"RebeccaPurple", 0x663399, 0x663399},
        PaintCase{"lightgoldenrodyellow", 0xFAFAD2, 0xFAFAD2},
        PaintCase{"grey", 0x808080, 0x808080}, PaintCase{"darkslategrey", 0x2F4F4F, 0x2F4F4F},
        PaintCase{"transparent", 0x000000, 0xFFFFFF}, PaintCase{"TRANSPARENT", 0x000000, 0xFFFFFF},
        PaintCase{"currentcolor", 0x0A64C8, 0x0A64C8},
        PaintCase{"CurrentColor", 0x0A64C8, 0x0A64C8}, PaintCase{"r\\65 d", 0xFF0000, 0xFF0000},
        PaintCase{"\\72 ed", 0xFF0000, 0xFF0000}, PaintCase{"reddish", kInvalid, kInvalid},
        PaintCase{"red red", kInvalid, kInvalid}, PaintCase{"re d", kInvalid, kInvalid},
        PaintCase{"none", kInvalid, kInvalid}, PaintCase{"-webkit-text", kInvalid, kInvalid},
        PaintCase{"--red", kInvalid, kInvalid}));

INSTANTIATE_TEST_SUITE_P(
    SystemColours, ExactColours,
    testing::Values(
        PaintCase{"Canvas", 0xFFFFFF, 0xFFFFFF}, PaintCase{"CanvasText", 0x000000, 0x000000},
        PaintCase{"LinkText", 0x0000EE, 0x0000EE}, PaintCase{"VisitedText", 0x551A8B, 0x551A8B},
        PaintCase{"ActiveText", 0xFF0000, 0xFF0000}, PaintCase{"ButtonFace", 0xEFEFEF, 0xEFEFEF},
        PaintCase{"ButtonText", 0x000000, 0x000000}, PaintCase{"ButtonBorder", 0x000000, 0x000000},
        PaintCase{"Field", 0xFFFFFF, 0xFFFFFF}, PaintCase{"FieldText", 0x000000, 0x000000},
        PaintCase{"Highlight", 0x00349E, 0x3367D1}, PaintCase{"HighlightText", 0xFFFFFF, 0xFFFFFF},
        PaintCase{"SelectedItem", 0x1967D2, 0x1967D2},
        PaintCase{"SelectedItemText", 0xFFFFFF, 0xFFFFFF}, PaintCase{"Mark", 0xFFFF00, 0xFFFF00},
        PaintCase{"MarkText", 0x000000, 0x000000}, PaintCase{"GrayText", 0x808080, 0x808080},
        PaintCase{"AccentColor", 0x0075FF, 0x0075FF},
        PaintCase{"AccentColorText", 0xFFFFFF, 0xFFFFFF},
        PaintCase{"ActiveBorder", 0x000000, 0x000000},
        PaintCase{"ActiveCaption", 0xFFFFFF, 0xFFFFFF},
        PaintCase{"AppWorkspace", 0xFFFFFF, 0xFFFFFF}, PaintCase{"Background", 0xFFFFFF, 0xFFFFFF},
        PaintCase{"ButtonHighlight", 0xEFEFEF, 0xEFEFEF},
        PaintCase{"ButtonShadow", 0xEFEFEF, 0xEFEFEF}, PaintCase{"CaptionText", 0x000000, 0x000000},
        PaintCase{"InactiveBorder", 0x000000, 0x000000},
        PaintCase{"InactiveCaption", 0xFFFFFF, 0xFFFFFF},
        PaintCase{"InactiveCaptionText", 0x808080, 0x808080},
        PaintCase{"InfoBackground", 0xFFFFFF, 0xFFFFFF}, PaintCase{"InfoText", 0x000000, 0x000000},
        PaintCase{"Menu", 0xFFFFFF, 0xFFFFFF}, PaintCase{"MenuText", 0x000000, 0x000000},
        PaintCase{"Scrollbar", 0xFFFFFF, 0xFFFFFF},
        PaintCase{"ThreeDDarkShadow", 0x000000, 0x000000},
        PaintCase{"ThreeDFace", 0xEFEFEF, 0xEFEFEF},
        PaintCase{"ThreeDHighlight", 0x000000, 0x000000},
        PaintCase{"ThreeDLightShadow", 0x000000, 0x000000},
        PaintCase{"ThreeDShadow", 0x000000, 0x000000}, PaintCase{"Window", 0xFFFFFF, 0xFFFFFF},
        PaintCase{"WindowFrame", 0x000000, 0x000000}, PaintCase{"WindowText", 0x000000, 0x000000},
        PaintCase{"-webkit-link", 0x0000EE, 0x0000EE},
        PaintCase{"-webkit-activelink", 0xFF0000, 0xFF0000},
        PaintCase{"-webkit-focus-ring-color", kInvalid, kInvalid}));

INSTANTIATE_TEST_SUITE_P(RgbLegacy, ExactColours,
                         testing::Values(PaintCase{"rgb(255, 128, 0)", 0xFF8000, 0xFF8000},
                                         PaintCase{"RGB(255,128,0)", 0xFF8000, 0xFF8000},
                                         PaintCase{"rgba(255, 128, 0, 1)", 0xFF8000, 0xFF8000},
                                         PaintCase{"rgba(255, 0, 0, 0.5)", 0x800000, 0xFF7F7F},
                                         PaintCase{"rgba(0, 0, 0, .5)", 0x000000, 0x7F7F7F},
                                         PaintCase{"rgba(10, 20, 30, 50%)", 0x050A0F, 0x84898E},
                                         PaintCase{"rgb(10%, 20%, 30%)", 0x1A334D, 0x1A334D},
                                         PaintCase{"rgb(50%, 50%, 50%)", 0x808080, 0x808080},
                                         PaintCase{"rgb(300, -20, 127.5)", 0xFF0080, 0xFF0080},
                                         PaintCase{"rgb(12.4, 12.5, 12.6)", 0x0C0D0D, 0x0C0D0D},
                                         PaintCase{"rgb(1e2, +10, .5)", 0x640A01, 0x640A01},
                                         PaintCase{"rgb(183.47, 26.5, 122)", 0xB71B7A, 0xB71B7A},
                                         PaintCase{"rgb(10, 20, 30, 2)", 0x0A141E, 0x0A141E},
                                         PaintCase{"rgb(10%, 20, 30)", kInvalid, kInvalid},
                                         PaintCase{"rgb(none, 20, 30)", kInvalid, kInvalid},
                                         PaintCase{"rgb(10, 20 30)", kInvalid, kInvalid},
                                         PaintCase{"rgb(10, 20, 30,)", kInvalid, kInvalid},
                                         PaintCase{"rgb(10, 20, 30, 0.5, 1)", kInvalid, kInvalid},
                                         PaintCase{"rgb(255, 0, 0", 0xFF0000, 0xFF0000},
                                         PaintCase{"rgb(255px, 0, 0)", kInvalid, kInvalid},
                                         PaintCase{"rgb(5., 0, 0)", kInvalid, kInvalid},
                                         PaintCase{"rgb (255, 0, 0)", kInvalid, kInvalid}));

INSTANTIATE_TEST_SUITE_P(RgbModern, ExactColours,
                         testing::Values(PaintCase{"rgb(255 128 0)", 0xFF8000, 0xFF8000},
                                         PaintCase{"rgb(10 20 30 / 0.5)", 0x050A0F, 0x84898E},
                                         PaintCase{"rgb(10 20 30/50%)", 0x050A0F, 0x84898E},
                                         PaintCase{"rgba(10 20 30 / .25)", 0x030508, 0xC2C4C7},
                                         PaintCase{"rgb(10% 20 30%)", 0x1A144D, 0x1A144D},
                                         PaintCase{"rgb(none 20 30)", 0x00141E, 0x00141E},
                                         PaintCase{"rgb(10 20 30 / none)", 0x000000, 0xFFFFFF},
                                         PaintCase{"rgb(10 20 30 / 50)", 0x0A141E, 0x0A141E},
                                         PaintCase{"rgb(10 20 30 / -1)", 0x000000, 0xFFFFFF},
                                         PaintCase{"rgb(127.5 0 0)", 0x800000, 0x800000},
                                         PaintCase{"rgb(0.5 254.5 12.5)", 0x01FF0D, 0x01FF0D},
                                         PaintCase{"rgb(1e1 2e1 3e1)", 0x0A141E, 0x0A141E},
                                         PaintCase{"rgb(\t10\t20\t30\t)", 0x0A141E, 0x0A141E},
                                         PaintCase{"rgb(255 0 0 0)", kInvalid, kInvalid},
                                         PaintCase{"rgb(255 0 0 /)", kInvalid, kInvalid},
                                         PaintCase{"rgb(255 0 0 / 0.5 / 0.5)", kInvalid, kInvalid},
                                         PaintCase{"rgb(/ 255 0 0)", kInvalid, kInvalid},
                                         PaintCase{"rgb()", kInvalid, kInvalid}));

INSTANTIATE_TEST_SUITE_P(HslHwb, ExactColours,
                         testing::Values(PaintCase{"hsl(120 50% 50%)", 0x40BF40, 0x40BF40},
                                         PaintCase{"hsl(120, 50%, 50%)", 0x40BF40, 0x40BF40},
                                         PaintCase{"hsla(120, 50%, 50%, .5)", 0x206020, 0x9FDF9F},
                                         PaintCase{"hsl(120 50 50)", 0x40BF40, 0x40BF40},
                                         PaintCase{"hsl(120deg 50% 50%)", 0x40BF40, 0x40BF40},
                                         PaintCase{"hsl(2rad 50% 50%)", 0x4BBF40, 0x4BBF40},
                                         PaintCase{"hsl(100grad 50% 50%)", 0x80BF40, 0x80BF40},
                                         PaintCase{"hsl(0.25turn 50% 50%)", 0x80BF40, 0x80BF40},
                                         PaintCase{"hsl(-120 50% 50%)", 0x4040BF, 0x4040BF},
                                         PaintCase{"hsl(480 50% 50%)", 0x40BF40, 0x40BF40},
                                         PaintCase{"hsl(none 50% 50%)", 0xBF4040, 0xBF4040},
                                         PaintCase{"hsl(120 none 50%)", 0x808080, 0x808080},
                                         PaintCase{"hsl(120 -50% 50%)", 0x808080, 0x808080},
                                         PaintCase{"hsl(120 150% 30%)", 0x00BF00, 0x00BF00},
                                         PaintCase{"hsl(120 50% -10%)", 0x000000, 0x000000},
                                         PaintCase{"hsl(120 100% 110%)", 0xFFFFFF, 0xFFFFFF},
                                         PaintCase{"hsl(0 0% 39.451%)", 0x656565, 0x656565},
                                         PaintCase{"hsl(120, 50, 50)", kInvalid, kInvalid},
                                         PaintCase{"hsl(120% 50% 50%)", kInvalid, kInvalid},
                                         PaintCase{"hsl(120px 50% 50%)", kInvalid, kInvalid},
                                         PaintCase{"hwb(120 20% 30%)", 0x33B333, 0x33B333},
                                         PaintCase{"hwb(120 20 30 / 0.5)", 0x1A5A1A, 0x99D999},
                                         PaintCase{"hwb(120 70% 60%)", 0x898989, 0x898989},
                                         PaintCase{"hwb(none 20% 30%)", 0xB33333, 0xB33333},
                                         PaintCase{"hwb(120 -20% 30%)", 0x00B300, 0x00B300},
                                         PaintCase{"hwb(120 20% -30%)", 0x33FF33, 0x33FF33},
                                         PaintCase{"hwb(120, 20%, 30%)", kInvalid, kInvalid}));

INSTANTIATE_TEST_SUITE_P(
    MathFunctions, ExactColours,
    testing::Values(
        PaintCase{"rgb(calc(10 + 5) 0 0)", 0x0F0000, 0x0F0000},
        PaintCase{"rgb(calc(50%) 0 0)", 0x800000, 0x800000},
        PaintCase{"rgb(calc(100% / 4) 0 0)", 0x400000, 0x400000},
        PaintCase{"rgb(calc((10 + 5) * 2) 0 0)", 0x1E0000, 0x1E0000},
        PaintCase{"rgb(calc(10 * (2 + 3)) 0 0)", 0x320000, 0x320000},
        PaintCase{"rgb(calc(10 - -5) 0 0)", 0x0F0000, 0x0F0000},
        PaintCase{"rgb(CALC(10) 0 0)", 0x0A0000, 0x0A0000},
        PaintCase{"rgb(min(10, 20) max(10, 20) clamp(0, 300, 255))", 0x0A14FF, 0x0A14FF},
        PaintCase{"rgb(clamp(none, 5, 20) 0 0)", 0x050000, 0x050000},
        PaintCase{"rgb(round(10.5) round(down, 10.8) round(up, 17, 5))", 0x0B0A14, 0x0B0A14},
        PaintCase{"rgb(mod(-17, 5) rem(-17, 5) abs(-10))", 0x03000A, 0x03000A},
        PaintCase{"rgb(calc(pi * 10) calc(e * 10) 0)", 0x1F1B00, 0x1F1B00},
        PaintCase{"rgb(pow(2, 4) sqrt(100) hypot(3, 4))", 0x100A05, 0x100A05},
        PaintCase{"rgb(log(100, 10) exp(2) sign(-10))", 0x020700, 0x020700},
        PaintCase{"rgb(calc(sin(90deg) * 100) calc(cos(0.5turn) * -100) calc(tan(45deg) * 100))",
                  0x646464, 0x646464},
        PaintCase{"hsl(atan2(1, 1) 50% 50%)", 0xBF9F40, 0xBF9F40},
        PaintCase{"hsl(asin(1) 50% 50%)", 0x80BF40, 0x80BF40},
        PaintCase{"hsl(calc(60deg * 2) 50% 50%)", 0x40BF40, 0x40BF40},
        PaintCase{"rgb(calc(infinity) calc(-infinity) calc(NaN))", 0xFF0000, 0xFF0000},
        PaintCase{"rgb(10 20 30 / calc(NaN))", 0x000000, 0xFFFFFF},
        PaintCase{"rgb(calc(10px / 1px) calc(10% / 2%) calc(10 * 1%))", 0x0A051A, 0x0A051A},
        PaintCase{"rgb(progress(5, 0, 10) 0 0)", 0x010000, 0x010000},
        // As many arguments as are written; x / 0 is infinity, clamped.
        PaintCase{"rgb(min(90, 80, 70, 60, 50, 40, 30, 20, 10) max(1, 2, 3, 4, 5, 6, 7, 8, 9) "
                  "hypot(1, 1, 1, 1, 1, 1, 1, 1, 3))",
                  0x0A0904, 0x0A0904},
        PaintCase{"rgb(calc(255 / 0) calc(-1 / 0) calc(50% / 0))", 0xFF00FF, 0xFF00FF},
        PaintCase{"rgb(calc(10 +5) 0 0)", kInvalid, kInvalid},
        PaintCase{"rgb(calc(10*(2+3)) 0 0)", kInvalid, kInvalid},
        PaintCase{"rgb(calc(50% + 10) 0 0)", kInvalid, kInvalid},
        PaintCase{"rgb(calc(50% * 50%) 0 0)", kInvalid, kInvalid},
        PaintCase{"rgb(pow(10%, 2) 0 0)", kInvalid, kInvalid},
        PaintCase{"rgb(calc() 0 0)", kInvalid, kInvalid},
        PaintCase{"rgb(calc(10 10) 0 0)", kInvalid, kInvalid},
        PaintCase{"rgb(calc(10), calc(20%), 30)", kInvalid, kInvalid},
        PaintCase{"rgb(10px 20 30)", kInvalid, kInvalid}));

INSTANTIATE_TEST_SUITE_P(LabFamily, ConvertedColours,
                         testing::Values(PaintCase{"lab(50 20 -30)", 0x856CAA, 0x856CAA},
                                         PaintCase{"lab(50% 20% -30%)", 0x8769B7, 0x8769B7},
                                         PaintCase{"lab(150 20 -30)", 0xFFF3FF, 0xFFF3FF},
                                         PaintCase{"lab(none 20 30)", 0x2A0000, 0x2A0000},
                                         PaintCase{"lab(50 200 0)", 0xFF0085, 0xFF0085},
                                         PaintCase{"lch(50 30 120)", 0x697E49, 0x697E49},
                                         PaintCase{"lch(50 30 120deg)", 0x697E49, 0x697E49},
                                         PaintCase{"lch(50 -30 120)", 0x777777, 0x777777},
                                         PaintCase{"lch(50% 50% 120)", 0x468600, 0x468600},
                                         PaintCase{"oklab(0.5 0.1 -0.1)", 0x81459A, 0x81459A},
                                         PaintCase{"oklab(50% 50% -50%)", 0x9B00CD, 0x9B00CD},
                                         PaintCase{"oklab(150% 0.1 -0.1)", 0xFFE2FF, 0xFFE2FF},
                                         PaintCase{"oklch(0.5 0.1 120)", 0x5C6B21, 0x5C6B21},
                                         PaintCase{"oklch(0.5 -0.1 120)", 0x636363, 0x636363},
                                         PaintCase{"oklch(0.7 0.4 30)", 0xFF0000, 0xFF0000},
                                         PaintCase{"oklch(0.6 0.1 200 / 0.5)", 0x07494C, 0x86C8CB},
                                         PaintCase{"lab(50 20 -30 / 25%)", 0x211B2B, 0xE0DAEA},
                                         PaintCase{"lab(50, 20, 30)", kInvalid, kInvalid},
                                         PaintCase{"oklch(0.5 0.1 120 0.5)", kInvalid, kInvalid}));

INSTANTIATE_TEST_SUITE_P(
    PredefinedSpaces, ConvertedColours,
    testing::Values(PaintCase{"color(srgb 1 0.5 0)", 0xFF8000, 0xFF8000},
                    PaintCase{"color(srgb 100% 50% 0%)", 0xFF8000, 0xFF8000},
                    PaintCase{"color(srgb 2 -1 0)", 0xFF0000, 0xFF0000},
                    PaintCase{"color(srgb none 0.5 0.5 / 50%)", 0x004040, 0x7FBFBF},
                    PaintCase{"color(srgb-linear 0.5 0.5 0.5)", 0xBCBCBC, 0xBCBCBC},
                    PaintCase{"color(display-p3 1 0 0)", 0xFF0000, 0xFF0000},
                    PaintCase{"color(display-p3 0.2 0.6 0.3)", 0x009C42, 0x009C42},
                    PaintCase{"color(display-p3 0.2 0.6 0.3 / 0.4)", 0x003E1A, 0x99D7B3},
                    PaintCase{"color(display-p3-linear 0.3 0.5 0.2)", 0x8ABD74, 0x8ABD74},
                    PaintCase{"color(a98-rgb 0.25 0.5 0.75)", 0x0080C3, 0x0080C3},
                    PaintCase{"color(prophoto-rgb 0.25 0.5 0.75)", 0x009CD2, 0x009CD2},
                    PaintCase{"color(rec2020 0.25 0.5 0.75)", 0x0090CC, 0x0090CC},
                    PaintCase{"color(xyz 0.5 0.5 0.5)", 0xCCB7B4, 0xCCB7B4},
                    PaintCase{"color(xyz-d65 0.2 0.3 0.4)", 0x00A7A4, 0x00A7A4},
                    PaintCase{"color(xyz-d50 0.2 0.3 0.4)", 0x00A8BD, 0x00A8BD},
                    PaintCase{"color(srgb 1 0)", kInvalid, kInvalid},
                    PaintCase{"color(srgb, 1, 0, 0)", kInvalid, kInvalid},
                    PaintCase{"color(foo 1 0 0)", kInvalid, kInvalid},
                    PaintCase{"color(1 0 0)", kInvalid, kInvalid}));

INSTANTIATE_TEST_SUITE_P(
    ColorMix, ConvertedColours,
    testing::Values(
        PaintCase{"color-mix(in srgb, red, blue)", 0x800080, 0x800080},
        PaintCase{"color-mix(in srgb, red 20%, blue)", 0x3300CC, 0x3300CC},
        PaintCase{"color-mix(in srgb, 30% red, blue)", 0x4D00B3, 0x4D00B3},
        PaintCase{"color-mix(in srgb, red, blue 100%)", 0x0000FF, 0x0000FF},
        PaintCase{"color-mix(in srgb, red 25%, blue 25%)", 0x400040, 0xBF7FBF},
        PaintCase{"color-mix(in srgb, red 70%, blue 70%)", 0x800080, 0x800080},
        PaintCase{"color-mix(in srgb, red 0%, blue 0%)", 0x000000, 0xFFFFFF},
        PaintCase{"color-mix(in srgb, red calc(20% + 10%), blue)", 0x4D00B3, 0x4D00B3},
        PaintCase{"color-mix(in srgb, rgb(255 0 0 / 0.2), rgb(0 0 255 / 0.8))", 0x1A0066, 0x997FE5},
        PaintCase{"color-mix(in srgb, rgb(100 0 0 / none), rgb(200 100 50 / 0.5))", 0x4B190D,
                  0xCA988C},
        PaintCase{"color-mix(in srgb, rgb(none 0 0), rgb(200 100 50))", 0xC83219, 0xC83219},
        PaintCase{"color-mix(in srgb, transparent, blue)", 0x000080, 0x7F7FFF},
        PaintCase{"color-mix(in srgb, currentcolor 20%, rgb(0 0 255 / 0.4))", 0x02147A, 0x7C8EF4},
        PaintCase{"color-mix(IN SRGB,red,blue)", 0x800080, 0x800080},
        PaintCase{"color-mix(red, blue)", 0x8C53A2, 0x8C53A2},
        PaintCase{"color-mix(in srgb-linear, red, blue)", 0xBC00BC, 0xBC00BC},
        PaintCase{"color-mix(in display-p3, red, blue)", 0x800A91, 0x800A91},
        PaintCase{"color-mix(in a98-rgb, red, blue)", 0x800080, 0x800080},
        PaintCase{"color-mix(in prophoto-rgb, red, blue)", 0xBA039D, 0xBA039D},
        PaintCase{"color-mix(in rec2020, red, blue)", 0xA21393, 0xA21393},
        PaintCase{"color-mix(in xyz, red, blue)", 0xBC00BC, 0xBC00BC},
        PaintCase{"color-mix(in xyz-d50, red, blue)", 0xBC00BC, 0xBC00BC},
        PaintCase{"color-mix(in lab, red, blue)", 0xC10088, 0xC10088},
        PaintCase{"color-mix(in oklab, red, blue)", 0x8C53A2, 0x8C53A2},
        PaintCase{"color-mix(in lch, red, blue)", 0xF50086, 0xF50086},
        PaintCase{"color-mix(in oklch, red, blue)", 0xBA00C2, 0xBA00C2},
        PaintCase{"color-mix(in hsl, red, blue)", 0xFF00FF, 0xFF00FF},
        PaintCase{"color-mix(in hwb, red, rgb(0 255 0))", 0xFFFF00, 0xFFFF00},
        PaintCase{"color-mix(in oklch longer hue, red, blue)", 0x009300, 0x009300},
        PaintCase{"color-mix(in hsl increasing hue, red, blue)", 0x00FF00, 0x00FF00},
        PaintCase{"color-mix(in hsl decreasing hue, red, blue)", 0xFF00FF, 0xFF00FF},
        PaintCase{"color-mix(in oklch increasing hue, oklch(0.5 0.1 10), oklch(0.7 0.1 350))",
                  0x239382, 0x239382},
        PaintCase{"color-mix(in oklch decreasing hue, oklch(0.5 0.1 10), oklch(0.7 0.1 350))",
                  0xB1667E, 0xB1667E},
        PaintCase{"color-mix(in oklch longer hue, oklch(0.5 0.1 0), oklch(0.7 0.1 180))", 0x977D30,
                  0x977D30},
        PaintCase{"color-mix(in lch, lch(50 0 100), lch(70 40 200))", 0x75997E, 0x75997E},
        PaintCase{"color-mix(in lch, red, rgb(128 128 128))", 0xC86147, 0xC86147},
        PaintCase{"color-mix(in hsl, hsl(none 50% 50%), hsl(120 50% 50%))", 0x40BF40, 0x40BF40},
        PaintCase{"color-mix(in oklch, lch(50 30 none), red)", 0xD54D3E, 0xD54D3E},
        PaintCase{"color-mix(in srgb, color(xyz none 0.5 0.5), red)", 0xFF7D57, 0xFF7D57},
        PaintCase{"color-mix(in oklab, lab(none 20 30), white)", 0xFFA9CD, 0xFFA9CD},
        PaintCase{"color-mix(in oklch, lch(50 7 100), oklch(0.5 0.1 300))", 0x72658B, 0x72658B},
        PaintCase{"color-mix(in oklch, lch(50 8 100), oklch(0.5 0.1 300))", 0x8D5F5E, 0x8D5F5E},
        PaintCase{"color-mix(in lab, color(xyz-d50 0.3 -0.12 -0.07) 90%, black)", 0xFF0091,
                  0xFF0091},
        PaintCase{"color-mix(in srgb, color-mix(in srgb, red, blue), white)", 0xBF80BF, 0xBF80BF},
        PaintCase{"color-mix(in srgb, red -10%, blue)", kInvalid, kInvalid},
        PaintCase{"color-mix(in srgb, red 110%, blue)", kInvalid, kInvalid},
        PaintCase{"color-mix(in srgb, red)", kInvalid, kInvalid},
        PaintCase{"color-mix(in srgb, red, blue, green)", kInvalid, kInvalid},
        PaintCase{"color-mix(in srgb longer hue, red, blue)", kInvalid, kInvalid},
        PaintCase{"color-mix(in srgb red, blue)", kInvalid, kInvalid},
        PaintCase{"color-mix(in srgb, red 50% 50%, blue)", kInvalid, kInvalid}));

INSTANTIATE_TEST_SUITE_P(
    RelativeColours, ConvertedColours,
    testing::Values(
        PaintCase{"rgb(from red r g b / 50%)", 0x800000, 0xFF7F7F},
        PaintCase{"rgb(from red b g r)", 0x0000FF, 0x0000FF},
        PaintCase{"rgb(from #102030 calc(r + 10) calc(g * 2) b)", 0x1A4030, 0x1A4030},
        PaintCase{"rgb(from rgb(10 20 30 / 0.5) r g b)", 0x050A0F, 0x84898E},
        PaintCase{"rgb(from rgb(10 20 30 / 0.5) r g b / calc(alpha / 2))", 0x030508, 0xC2C4C7},
        PaintCase{"rgb(from red 50% g b)", 0x800000, 0x800000},
        PaintCase{"rgb(from red r g none)", 0xFF0000, 0xFF0000},
        PaintCase{"rgb(from red alpha r g)", 0x01FF00, 0x01FF00},
        PaintCase{"RGB(from red R G B)", 0xFF0000, 0xFF0000},
        PaintCase{"rgb(from red calc(r + 100) g b)", 0xFF0000, 0xFF0000},
        PaintCase{"rgb(from lab(50 200 0) r g b)", 0xFF0085, 0xFF0085},
        PaintCase{"hsl(from red calc(h + 120) s l)", 0x00FF00, 0x00FF00},
        PaintCase{"hsl(from red h calc(s / 2) l)", 0xBF4040, 0xBF4040},
        PaintCase{"hsl(from red h calc(s - 200) l)", 0x00FFFF, 0x00FFFF},
        PaintCase{"hsl(from rgb(128 128 128) calc(h + 60) 50% l)", 0xC0C041, 0xC0C041},
        PaintCase{"hwb(from red h calc(w + 20) b)", 0xFF3333, 0xFF3333},
        PaintCase{"lab(from red calc(l + 10) a b)", 0xFF3F1F, 0xFF3F1F},
        PaintCase{"lch(from red l c calc(h + 180))", 0x00A3FB, 0x00A3FB},
        PaintCase{"oklab(from red calc(l - 0.1) a b)", 0xD90000, 0xD90000},
        PaintCase{"oklch(from red l calc(c / 2) h)", 0xCA675A, 0xCA675A},
        PaintCase{"oklch(from oklab(0.5 -0.2 -0.2) l c calc(h * 0.5))", 0x7400F1, 0x7400F1},
        PaintCase{"color(from red display-p3 calc(r - 0.1) g b)", 0xE3160C, 0xE3160C},
        PaintCase{"color(from red xyz x calc(y * 2) z)", 0xD6A900, 0xD6A900},
        PaintCase{"color(from rgb(from red r g b) srgb r g b / 0.5)", 0x800000, 0xFF7F7F},
        PaintCase{"hsl(from currentcolor calc(h + 180) s l)", 0xC86E0A, 0xC86E0A},
        PaintCase{"rgb(from red r, g, b)", kInvalid, kInvalid},
        PaintCase{"rgb(from red r g b alpha)", kInvalid, kInvalid},
        PaintCase{"rgb(from red r g pi)", kInvalid, kInvalid},
        PaintCase{"rgb(from red calc(r + 10%) 0 0)", kInvalid, kInvalid},
        PaintCase{"hsl(from red calc(h + 30deg) s l)", kInvalid, kInvalid},
        PaintCase{"rgb(from 10 20 30)", kInvalid, kInvalid},
        PaintCase{"rgb(r g b)", kInvalid, kInvalid}));

INSTANTIATE_TEST_SUITE_P(
    LightDarkAndContrast, ExactColours,
    testing::Values(PaintCase{"light-dark(red, blue)", 0xFF0000, 0xFF0000},
                    PaintCase{"LIGHT-DARK(rgb(1 2 3), blue)", 0x010203, 0x010203},
                    PaintCase{"light-dark(red)", kInvalid, kInvalid},
                    PaintCase{"light-dark(red, blue, green)", kInvalid, kInvalid},
                    PaintCase{"contrast-color(rgb(117 117 117))", 0xFFFFFF, 0xFFFFFF},
                    PaintCase{"contrast-color(rgb(118 118 118))", 0x000000, 0x000000},
                    PaintCase{"contrast-color(lab(49 0 0))", 0xFFFFFF, 0xFFFFFF},
                    PaintCase{"contrast-color(lab(50 0 0))", 0x000000, 0x000000},
                    PaintCase{"contrast-color(rgb(0 0 0 / 0.5))", 0xFFFFFF, 0xFFFFFF},
                    PaintCase{"contrast-color(yellow)", 0x000000, 0x000000},
                    PaintCase{"contrast-color(red, blue)", kInvalid, kInvalid}));

// Chromium rounds alpha to the nearest 255th: white at that alpha over black
// shows the step (all 2,001 alphas from 0 to 1 in steps of 0.0005 agree).
TEST(CssColourAlpha, IsRoundedToTheNearestStep) {
    const std::pair<std::string, int> cases[] = {
        {"0.0015", 0},   {"0.002", 1}, {"0.0575", 15}, {"0.1", 26},    {"0.2", 51},
        {"0.4995", 127}, {"0.5", 128}, {"0.9", 230},   {"0.998", 254}, {"0.999", 255},
    };
    for (const auto& [alpha, step] : cases) {
        const auto colour = ParseCssColour(Cat({"rgba(255, 255, 255, ", alpha, ")"}));
        ASSERT_TRUE(colour.has_value()) << alpha;
        EXPECT_EQ(colour->alpha, step) << alpha;
        EXPECT_EQ(Over(*colour, kBlack).red, step) << alpha;
    }
}

// Quirks mode takes a hex colour without its "#" for `color`, as Chromium
// reads it from a style sheet: three or six hex letters and digits as a
// word; a non-negative integer, its unit if any, padded with zeros to six
// digits. Standards mode takes none of them.
struct QuirkCase {
    std::string value;
    std::uint32_t colour;  // 0xRRGGBB, or kInvalid
};

void PrintTo(const QuirkCase& c, std::ostream* os) {
    *os << '"' << c.value << '"';
}

class HashlessHexColours : public testing::TestWithParam<QuirkCase> {};

TEST_P(HashlessHexColours, ReadOnlyInQuirksMode) {
    const QuirkCase& c = GetParam();
    const auto quirks = ParseCssColour(c.value, {{0, 0, 0, 255}, true});
    if (c.colour == kInvalid) {
        EXPECT_FALSE(quirks.has_value());
    } else {
        ASSERT_TRUE(quirks.has_value());
        EXPECT_EQ(*quirks, Opaque(Unpacked(c.colour))) << HexText(quirks->Channels());
    }
    EXPECT_FALSE(ParseCssColour(c.value, {{0, 0, 0, 255}, false}).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Values, HashlessHexColours,
    testing::Values(
        QuirkCase{"ff0000", 0xFF0000}, QuirkCase{"FF8000", 0xFF8000}, QuirkCase{" abc ", 0xAABBCC},
        QuirkCase{"e12", 0xEE1122}, QuirkCase{"123", 0x000123}, QuirkCase{"012", 0x000012},
        QuirkCase{"0000123", 0x000123}, QuirkCase{"12345", 0x012345}, QuirkCase{"999999", 0x999999},
        QuirkCase{"+123", 0x000123}, QuirkCase{"+0ff", 0x0000FF}, QuirkCase{"0ff00", 0x00FF00},
        QuirkCase{"1e", 0x00001E}, QuirkCase{"00e", 0x00000E}, QuirkCase{"12345e", 0x12345E},
        QuirkCase{"1abcde", 0x1ABCDE}, QuirkCase{"abcd", kInvalid}, QuirkCase{"ab", kInvalid},
        QuirkCase{"1000000", kInvalid}, QuirkCase{"123456e", kInvalid},
        QuirkCase{"1abcdef", kInvalid}, QuirkCase{"1e3", kInvalid}, QuirkCase{"1e1e1e", kInvalid},
        QuirkCase{"0e1", kInvalid}, QuirkCase{"12.0", kInvalid}, QuirkCase{"-123", kInvalid},
        QuirkCase{"-1e", kInvalid}, QuirkCase{"12px", kInvalid},
        QuirkCase{"ff0000 00ff00", kInvalid}));

// Hex and names take the quick path; the rest of the value must still be
// read the same way with space, comments or escapes around it.
TEST(CssColourText, SpaceCommentsAndEscapesChangeNothing) {
    for (const std::string value : {"#FF8000", "red", "rgb(255 128 0)", "hsl(30 100% 50%)"}) {
        const auto plain = ParseCssColour(value);
        ASSERT_TRUE(plain.has_value()) << value;
        EXPECT_EQ(ParseCssColour(Cat({" \t\n", value, "\f\r "})), plain) << value;
        EXPECT_EQ(ParseCssColour(Cat({"/* a */", value, "/* b */"})), plain) << value;
    }
    EXPECT_EQ(ParseCssColour("rgb(255/**/128 0)"), ParseCssColour("rgb(255 128 0)"));
    EXPECT_EQ(ParseCssColour("\\72 \\67 \\62 (255 128 0)"), ParseCssColour("rgb(255 128 0)"));
    EXPECT_FALSE(ParseCssColour("").has_value());
    EXPECT_FALSE(ParseCssColour("   ").has_value());
}

// Chromium follows colours within colours and parentheses within calc()
// a thousand deep; we follow them 64 deep, enough for any page, and refuse
// deeper ones rather than let hostile text run the stack out.
TEST(CssColourText, NestingPastSixtyFourIsRefused) {
    const auto nested = [](int depth) {
        std::string value = "red";
        for (int i = 0; i < depth; ++i) value = Cat({"rgb(from ", value, " r g b)"});
        return value;
    };
    EXPECT_EQ(ParseCssColour(nested(64)), (Rgba{255, 0, 0, 255}));
    EXPECT_FALSE(ParseCssColour(nested(65)).has_value());
    EXPECT_FALSE(ParseCssColour(nested(5000)).has_value());
    const auto parenthesised = [](int depth) {
        const auto n = static_cast<std::size_t>(depth);
        return Cat({"rgb(calc", std::string(n, '('), "7", std::string(n, ')'), " 0 0)"});
    };
    EXPECT_EQ(ParseCssColour(parenthesised(60)), (Rgba{7, 0, 0, 255}));
    EXPECT_FALSE(ParseCssColour(parenthesised(5000)).has_value());
}

}  // namespace
}  // namespace tintframe
