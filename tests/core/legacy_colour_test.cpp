#include "legibility/colour/legacy_colour.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>

#include "shift_jis.h"

// Expected values are headless Chromium's (156): the computed colour of
// <font color="..."> in a Shift-JIS page, or none where the attribute gives
// no colour. Ask it again with tests/reference/chromium_colours.mjs legacy.

namespace tintframe {
namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFF;

// Pieces joined, and a piece repeated: built by appending, as GCC 12 warns
// wrongly about "literal" + std::string at -O3.
std::string Cat(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (const std::string_view piece : pieces) text.append(piece);
    return text;
}

std::string Repeated(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text.append(piece);
    return text;
}

struct LegacyCase {
    std::string value;     // bytes in Shift-JIS
    std::uint32_t colour;  // 0xRRGGBB, or kNone
};

void PrintTo(const LegacyCase& c, std::ostream* os) {
    *os << '"' << sjis::Escaped(c.value) << '"';
}

class LegacyColours : public testing::TestWithParam<LegacyCase> {};

TEST_P(LegacyColours, AreChromiumsColours) {
    const auto colour = ParseLegacyColour(GetParam().value, ShiftJisCodePage());
    if (GetParam().colour == kNone) {
        EXPECT_FALSE(colour.has_value());
    } else {
        ASSERT_TRUE(colour.has_value());
        EXPECT_EQ(HexText(*colour), HexText(Unpacked(GetParam().colour)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    NamesAndHex, LegacyColours,
    testing::Values(LegacyCase{"red", 0xFF0000}, LegacyCase{" Navy\t", 0x000080},
                    LegacyCase{"LightGoldenrodYellow", 0xFAFAD2}, LegacyCase{"#ff0000", 0xFF0000},
                    LegacyCase{"#FF8000", 0xFF8000}, LegacyCase{"ff8000", 0xFF8000},
                    LegacyCase{" #00ff80\n", 0x00FF80}, LegacyCase{"\t00FF80 ", 0x00FF80},
                    LegacyCase{"#123", 0x112233}, LegacyCase{"#abc", 0xAABBCC},
                    // Not #RGB: three one-digit channels.
                    LegacyCase{"abc", 0x0A0B0C}, LegacyCase{"123", 0x010203}));

INSTANTIATE_TEST_SUITE_P(NoColour, LegacyColours,
                         testing::Values(LegacyCase{"", kNone}, LegacyCase{"transparent", kNone},
                                         LegacyCase{" TRANSPARENT ", kNone},
                                         // Only white space is black, as is a lone "#".
                                         LegacyCase{" ", 0x000000}, LegacyCase{"\v", 0x000000},
                                         LegacyCase{"#", 0x000000}));

INSTANTIATE_TEST_SUITE_P(
    AnyText, LegacyColours,
    testing::Values(LegacyCase{"sky blue", 0x00B0E0}, LegacyCase{"#ff00", 0xFF0000},
                    LegacyCase{"chucknorris", 0xC00000}, LegacyCase{"#1234", 0x123400},
                    LegacyCase{"#12345", 0x123450}, LegacyCase{"#ff00007f", 0xFF007F},
                    LegacyCase{"#f", 0x0F0000}, LegacyCase{"##ff0000", 0xFF0000},
                    LegacyCase{"#zzz", 0x000000}, LegacyCase{"0x00ff00", 0x00FF00},
                    // CSS words mean nothing here.
                    LegacyCase{"currentcolor", 0xC0E000}, LegacyCase{"canvastext", 0xCAA000},
                    LegacyCase{"rgb(255,0,0)", 0x002500}, LegacyCase{"red blue", 0xEDB0E0},
                    LegacyCase{"abcdefghijklmnopqrstuvwxyz", 0xBC0000},
                    LegacyCase{"#abcdefabcdefabcdef", 0xABABAB},
                    LegacyCase{"12345678901234567890123456789", 0x343434},
                    // Only the first 128 characters count.
                    LegacyCase{std::string(200, '1'), 0x111111},
                    LegacyCase{Cat({"#", Repeated("ab", 100)}), 0xBAABBA},
                    // Vertical tab goes from the ends; other controls stay.
                    LegacyCase{"\vred\v", 0xFF0000}, LegacyCase{"\x1Cred", 0x00ED00}));

// A double-byte character is one character, and no hex digit, even when its
// trail byte is "\" or "A". The ideographic space goes from the ends as
// Chromium strips Unicode's spaces.
INSTANTIATE_TEST_SUITE_P(
    ShiftJis, LegacyColours,
    testing::Values(LegacyCase{Repeated(sjis::kHyo, 3), 0x000000},
                    LegacyCase{Cat({"ff", sjis::kHyo, "00"}), 0xFF0000},
                    LegacyCase{Cat({"#", Repeated(sjis::kA, 3)}), 0x000000},
                    LegacyCase{"\xB1\xB2\xB3", 0x000000},  // half-width katakana
                    LegacyCase{"\x81\x40red\x81\x40", 0xFF0000},
                    LegacyCase{"\x81\x40#abc", 0xAABBCC}, LegacyCase{"\x81\x40#00ff80", 0x00FF80},
                    // Six bytes, one of them no digit.
                    LegacyCase{"ab\xB1"
                               "cde",
                               0xAB0CDE},
                    LegacyCase{"re\x81\x40"
                               "d",
                               0x0E0D00},
                    LegacyCase{"#\x81\x40"
                               "ab",
                               0x000A0B},
                    // A lead byte at the end stands alone.
                    LegacyCase{"ff\x81", 0x0F0F00},
                    // "\x95\x81" + "@": that 81 is a trail byte, not a space.
                    LegacyCase{"ff\x95\x81\x40", 0xFF0000}));

}  // namespace
}  // namespace tintframe
