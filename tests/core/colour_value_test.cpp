#include "legibility/colour_value.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "legibility/colour/named_colours.h"

namespace tintframe {
namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFF;  // no colour read

struct ValueCase {
    std::string value;
    std::uint32_t expected;  // 0xRRGGBB or kNone
};

void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << '"' << c.value << '"';
}

std::uint32_t Read(const std::optional<Rgb>& colour) {
    return colour ? Packed(*colour) : kNone;
}

class AttributeColourTable : public testing::TestWithParam<ValueCase> {};

TEST_P(AttributeColourTable, ReadsNamesAndHexOnly) {
    EXPECT_EQ(Read(AttributeColour(GetParam().value)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, AttributeColourTable,
    testing::Values(ValueCase{"red", 0xFF0000}, ValueCase{"RED", 0xFF0000},
                    ValueCase{" Navy\t", 0x000080}, ValueCase{"LightGoldenrodYellow", 0xFAFAD2},
                    ValueCase{"#FF8000", 0xFF8000}, ValueCase{"#ff8000", 0xFF8000},
                    ValueCase{"ff8000", 0xFF8000}, ValueCase{"#F80", 0xFF8800},
                    ValueCase{"#abc", 0xAABBCC},
                    // Browsers make some colour of these; we do not guess which.
                    ValueCase{"", kNone}, ValueCase{"F80", kNone}, ValueCase{"#FF800", kNone},
                    ValueCase{"#FF80000", kNone}, ValueCase{"FF8000FF", kNone},
                    ValueCase{"#GG8000", kNone}, ValueCase{"reddish", kNone},
                    ValueCase{"re d", kNone}, ValueCase{"transparent", kNone},
                    ValueCase{"rgb(255,0,0)", kNone}, ValueCase{"&#35;FF8000", kNone}));

class CssColourTable : public testing::TestWithParam<ValueCase> {};

TEST_P(CssColourTable, ReadsOpaqueColoursOnly) {
    EXPECT_EQ(Read(CssColour(GetParam().value)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, CssColourTable,
    testing::Values(ValueCase{"red", 0xFF0000}, ValueCase{"  RebeccaPurple ", 0x663399},
                    ValueCase{"grey", 0x808080}, ValueCase{"darkgrey", 0xA9A9A9},
                    ValueCase{"transparent", kNone}, ValueCase{"currentColor", kNone},
                    ValueCase{"red red", kNone}, ValueCase{"", kNone}));

INSTANTIATE_TEST_SUITE_P(Hex, CssColourTable,
                         testing::Values(ValueCase{"#f80", 0xFF8800},
                                         ValueCase{"#FF8000", 0xFF8000},
                                         ValueCase{"#F80F", 0xFF8800},
                                         ValueCase{"#FF8000FF", 0xFF8000},
                                         ValueCase{"#F808", kNone}, ValueCase{"#FF800080", kNone},
                                         ValueCase{"#ff00", kNone},  // #RGBA with alpha 0
                                         ValueCase{"ff8000", kNone}, ValueCase{"#FF80", kNone},
                                         ValueCase{"#FF800", kNone}, ValueCase{"#FF80000", kNone},
                                         ValueCase{"# FF8000", kNone}));

INSTANTIATE_TEST_SUITE_P(
    RgbFunction, CssColourTable,
    testing::Values(
        ValueCase{"rgb(255, 128, 0)", 0xFF8000}, ValueCase{"RGB(255,128,0)", 0xFF8000},
        ValueCase{"rgba(255, 128, 0, 1)", 0xFF8000}, ValueCase{"rgba(0, 0, 255)", 0x0000FF},
        ValueCase{"rgb(255 128 0)", 0xFF8000}, ValueCase{"rgb( 255 128 0 / 100% )", 0xFF8000},
        ValueCase{"rgb(0 128 0 / 1)", 0x008000}, ValueCase{"rgb(100%, 0%, 0%)", 0xFF0000},
        // 50% is 127.5, which rounds up.
        ValueCase{"rgb(50%, 50%, 50%)", 0x808080}, ValueCase{"rgb(100% 0 50%)", 0xFF0080},
        // Out of range clamps.
        ValueCase{"rgb(300, -20, 127.5)", 0xFF0080}, ValueCase{"rgb(150%, -5%, 0%)", 0xFF0000},
        ValueCase{"rgb(12.4, 12.5, 12.6)", 0x0C0D0D}, ValueCase{"rgb(1e2, +10, .5)", 0x640A01},
        ValueCase{"rgb(2.55e2, 0, 0)", 0xFF0000}, ValueCase{"rgb(1e999, 1e-999, 0)", 0xFF0000},
        // Translucent: no single colour to judge.
        ValueCase{"rgba(255, 0, 0, 0.5)", kNone}, ValueCase{"rgb(255 0 0 / 50%)", kNone},
        ValueCase{"rgba(255, 0, 0, 0)", kNone},
        // Malformed.
        ValueCase{"rgb(255, 0, 0%)", kNone}, ValueCase{"rgb(255 0, 0)", kNone},
        ValueCase{"rgb(255, 0)", kNone}, ValueCase{"rgb(255, 0, 0,)", kNone},
        ValueCase{"rgb(255, 0, 0, 1, 1)", kNone}, ValueCase{"rgb(255 0 0 0)", kNone},
        ValueCase{"rgb(255 0 0 /)", kNone}, ValueCase{"rgb(/ 255 0 0)", kNone},
        ValueCase{"rgb(255px, 0, 0)", kNone}, ValueCase{"rgb(1e, 0, 0)", kNone},
        ValueCase{"rgb(1.2.3, 0, 0)", kNone}, ValueCase{"rgb(5., 0, 0)", kNone},
        ValueCase{"rgb (255, 0, 0)", kNone}, ValueCase{"rgb(255, 0, 0", kNone},
        ValueCase{"rgb(255, 0, 0) x", kNone}, ValueCase{"rgb(rgb(1,2,3))", kNone},
        ValueCase{"hsl(0, 100%, 50%)", kNone}));

TEST(NamedColours, AreTheCssColourFourList) {
    EXPECT_EQ(NamedColours().size(), 148u);
    // HTML 4's sixteen.
    const std::vector<std::pair<std::string, std::uint32_t>> html4 = {
        {"black", 0x000000},  {"silver", 0xC0C0C0}, {"gray", 0x808080},   {"white", 0xFFFFFF},
        {"maroon", 0x800000}, {"red", 0xFF0000},    {"purple", 0x800080}, {"fuchsia", 0xFF00FF},
        {"green", 0x008000},  {"lime", 0x00FF00},   {"olive", 0x808000},  {"yellow", 0xFFFF00},
        {"navy", 0x000080},   {"blue", 0x0000FF},   {"teal", 0x008080},   {"aqua", 0x00FFFF}};
    for (const auto& [name, rgb] : html4) EXPECT_EQ(Read(ColourNamed(name)), rgb) << name;
    // A few of the rest, both spellings of grey, and words that are not names.
    EXPECT_EQ(Read(ColourNamed("DarkSlateGrey")), 0x2F4F4Fu);
    EXPECT_EQ(Read(ColourNamed("darkslategray")), 0x2F4F4Fu);
    EXPECT_EQ(Read(ColourNamed("mediumspringgreen")), 0x00FA9Au);
    for (const std::string word :
         {"", "grae", "bluee", "lightgoldenrodyellowx", "trans\x83parent"}) {
        EXPECT_EQ(Read(ColourNamed(word)), kNone) << word;
    }
}

}  // namespace
}  // namespace tintframe
