#include "text/code_page.h"

#include <gtest/gtest.h>

#include <string>

#include "shift_jis.h"

namespace tintframe {
namespace {

TEST(ShiftJisCodePage, LeadBytesAreExactlyTheTwoRanges) {
    const CodePage& cp = ShiftJisCodePage();
    for (int byte = 0; byte < 256; ++byte) {
        const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
        EXPECT_EQ(cp.IsLeadByte(static_cast<unsigned char>(byte)), lead) << "byte " << byte;
    }
}

TEST(ShiftJisCodePage, CharLengthKeepsLeadAndTrailTogether) {
    const CodePage& cp = ShiftJisCodePage();
    const std::string text = "a" + sjis::kHyo + "\x95";  // ends in a lone lead byte
    EXPECT_EQ(cp.CharLength(text, 0), 1u);
    EXPECT_EQ(cp.CharLength(text, 1), 2u);
    EXPECT_EQ(cp.CharLength(text, 3), 1u);
}

struct CaseBlindCase {
    std::string a;
    std::string b;
    bool equal;
};

void PrintTo(const CaseBlindCase& c, std::ostream* os) {
    *os << sjis::Escaped(c.a) << " ~ " << sjis::Escaped(c.b);
}

class ShiftJisEqualIgnoreCase : public testing::TestWithParam<CaseBlindCase> {};

TEST_P(ShiftJisEqualIgnoreCase, FoldsLettersButNeverTrailBytes) {
    const auto& c = GetParam();
    EXPECT_EQ(ShiftJisCodePage().EqualIgnoreCase(c.a, c.b), c.equal);
    EXPECT_EQ(ShiftJisCodePage().EqualIgnoreCase(c.b, c.a), c.equal);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShiftJisEqualIgnoreCase,
    testing::Values(CaseBlindCase{"", "", true}, CaseBlindCase{"C:", "c:", true},
                    CaseBlindCase{"Site", "sITE", true}, CaseBlindCase{"site", "sites", false},
                    CaseBlindCase{"[", "{", false},  // only letters fold, not their neighbours
                    CaseBlindCase{"@", "`", false},
                    // ア and ツ differ only in a trail byte that looks like "A" / "a".
                    CaseBlindCase{sjis::kA, sjis::kTsu, false},
                    CaseBlindCase{"x" + sjis::kHyo, "X" + sjis::kHyo, true},
                    // A lead byte swallows the next byte, so "\x83" "A" is one character.
                    CaseBlindCase{"\x83"
                                  "A",
                                  "\x83"
                                  "a",
                                  false},
                    CaseBlindCase{"\x82\x60", "\x82\x81", true},   // full-width Ａ / ａ
                    CaseBlindCase{"\x82\x79", "\x82\x9A", true},   // full-width Ｚ / ｚ
                    CaseBlindCase{"\x82\x60", "\x82\x61", false},  // Ａ / Ｂ
                    CaseBlindCase{"\x83\x9F", "\x83\xBF", true},   // Α / α
                    CaseBlindCase{"\x84\x40", "\x84\x70", true},   // А / а
                    CaseBlindCase{"\x84\x4E", "\x84\x7E", true},   // Н / н
                    CaseBlindCase{"\x84\x4F", "\x84\x80", true},   // О / о, past the gap at 847F
                    CaseBlindCase{"\x84\x60", "\x84\x91", true},   // Я / я
                    CaseBlindCase{"\x84\x4F", "\x84\x7F", false}));

}  // namespace
}  // namespace tintframe
