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
                    CaseBlindCase{"A", "a", true}, CaseBlindCase{"Z", "z", true},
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

// A JIS X 0208 character (row and cell, 1 to 94 each) as Shift-JIS bytes:
// rows pair up under one lead byte; the odd row's cells take trail bytes
// 0x40 up, stepping over 0x7F, the even row's 0x9F up.
std::string Jis(int row, int cell) {
    const int lead = 0x81 + (row - 1) / 2;
    const int trail = row % 2 == 0 ? 0x9E + cell : cell < 64 ? 0x3F + cell : 0x40 + cell;
    return {static_cast<char>(lead), static_cast<char>(trail)};
}

// The code one above or below a character's, as bytes: no character at all
// where the trail byte leaves the code page's range.
std::string Beside(const std::string& character, int step) {
    std::string code = character;
    code.back() = static_cast<char>(static_cast<unsigned char>(code.back()) + step);
    return code;
}

// A run of capitals and the run of small letters that folds onto it, cell by
// cell, in the same row of JIS X 0208.
struct FoldedRange {
    const char* name;
    int row;
    int firstCapital;
    int lastCapital;
    int firstSmall;
};

void PrintTo(const FoldedRange& r, std::ostream* os) {
    *os << r.name;
}

class ShiftJisFoldedRange : public testing::TestWithParam<FoldedRange> {};

// Every capital of each run, both ends included, folds onto its own small
// letter; the codes just outside either end, paired likewise, stay apart.
TEST_P(ShiftJisFoldedRange, FoldsFromEndToEndAndNoFurther) {
    const FoldedRange& r = GetParam();
    const CodePage& cp = ShiftJisCodePage();
    const auto expect = [&](const std::string& a, const std::string& b, bool equal) {
        SCOPED_TRACE(sjis::Escaped(a) + " ~ " + sjis::Escaped(b));
        EXPECT_EQ(cp.EqualIgnoreCase(a, b), equal);
        EXPECT_EQ(cp.EqualIgnoreCase(b, a), equal);
    };
    for (int capital = r.firstCapital; capital <= r.lastCapital; ++capital) {
        const int small = r.firstSmall + (capital - r.firstCapital);
        expect(Jis(r.row, capital), Jis(r.row, small), true);
        expect(Jis(r.row, capital), Jis(r.row, small + 1), false);
    }
    const int lastSmall = r.firstSmall + (r.lastCapital - r.firstCapital);
    expect(Beside(Jis(r.row, r.firstCapital), -1), Beside(Jis(r.row, r.firstSmall), -1), false);
    expect(Beside(Jis(r.row, r.lastCapital), +1), Beside(Jis(r.row, lastSmall), +1), false);
}

INSTANTIATE_TEST_SUITE_P(
    JisX0208, ShiftJisFoldedRange,
    testing::Values(FoldedRange{"FullWidthLatin", 3, 33, 58, 65},  // Ａ..Ｚ, ａ..ｚ
                    FoldedRange{"Greek", 6, 1, 24, 33},            // Α..Ω, α..ω
                    FoldedRange{"Cyrillic", 7, 1, 33, 49}),        // А..Я, а..я
    [](const testing::TestParamInfo<FoldedRange>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tintframe
