#include "legibility/measure/report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "legibility/measure/report_text.h"

namespace tintframe {
namespace {

// An image one pixel high from opaque colours, or fully transparent ones
// (0x00000000 here, as BGRA bytes of zero).
LuminanceHistogram Strip(const std::vector<std::uint32_t>& rgbs, bool transparent = false) {
    std::vector<std::uint8_t> bytes;
    for (const std::uint32_t rgb : rgbs) {
        bytes.insert(bytes.end(),
                     {static_cast<std::uint8_t>(rgb), static_cast<std::uint8_t>(rgb >> 8),
                      static_cast<std::uint8_t>(rgb >> 16),
                      static_cast<std::uint8_t>(transparent ? 0 : 255)});
    }
    return LuminanceHistogram::FromBgra(bytes, rgbs.size(), 1, bytes.size());
}

struct RowCase {
    std::string what;
    std::vector<std::uint32_t> pixels;
    std::uint32_t text;
    std::string cells;  // lowest, highest, share at 4.5, share at 3, verdict, tab-separated
};

void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.what;
}

class ReportRows : public testing::TestWithParam<RowCase> {};

TEST_P(ReportRows, JudgeTheColourOverEveryPixel) {
    const Rgb text = Unpacked(GetParam().text);
    const auto rows = LegibilityRows(Strip(GetParam().pixels), std::vector<Rgb>{text});
    ASSERT_EQ(rows.size(), 1u);
    std::string cells;
    for (const ReportColumn column :
         {ReportColumn::kLowestRatio, ReportColumn::kHighestRatio, ReportColumn::kShareAt45,
          ReportColumn::kShareAt3, ReportColumn::kVerdict}) {
        if (!cells.empty()) cells += '\t';
        cells += CellUtf8(rows[0], column);
    }
    EXPECT_EQ(cells, GetParam().cells);
    EXPECT_EQ(CellUtf8(rows[0], ReportColumn::kColour), HexText(text));
}

// #767676 is 4.54:1 against white, #777777 4.47:1, #949494 3.03:1, #959595 2.99:1.
INSTANTIATE_TEST_SUITE_P(Table, ReportRows,
                         testing::Values(RowCase{"white over half black",
                                                 {0x000000, 0xFFFFFF},
                                                 0xFFFFFF,
                                                 "1.00\t21.00\t50.0\t50.0\t読めない"},
                                         RowCase{"black over half white",
                                                 {0xFFFFFF, 0x000000},
                                                 0x000000,
                                                 "1.00\t21.00\t50.0\t50.0\t読めない"},
                                         RowCase{"every pixel at 4.5:1",
                                                 {0x767676, 0x767676},
                                                 0xFFFFFF,
                                                 "4.54\t4.54\t100.0\t100.0\t読める"},
                                         RowCase{"just under 4.5:1",
                                                 {0x767676, 0x777777},
                                                 0xFFFFFF,
                                                 "4.47\t4.54\t50.0\t100.0\t大きな文字なら"},
                                         RowCase{"every pixel just at 3:1",
                                                 {0x949494},
                                                 0xFFFFFF,
                                                 "3.03\t3.03\t0.0\t100.0\t大きな文字なら"},
                                         RowCase{"under 3:1 against one in four",
                                                 {0x767676, 0x767676, 0x959595, 0x767676},
                                                 0xFFFFFF,
                                                 "2.99\t4.54\t75.0\t75.0\t部分的"},
                                         RowCase{"under 3:1 against one in three",
                                                 {0x777777, 0x959595, 0x949494},
                                                 0xFFFFFF,
                                                 "2.99\t4.47\t0.0\t66.6\t部分的"},
                                         RowCase{"under 3:1 against exactly half",
                                                 {0x767676, 0x959595},
                                                 0xFFFFFF,
                                                 "2.99\t4.54\t50.0\t50.0\t読めない"},
                                         RowCase{"under 3:1 against all",
                                                 {0x959595},
                                                 0xFFFFFF,
                                                 "2.99\t2.99\t0.0\t0.0\t読めない"}));

TEST(ReportRows, TransparentPixelsAreWhite) {
    const auto rows =
        LegibilityRows(Strip({0x000000, 0x123456}, true), std::vector<Rgb>{{0, 0, 0}});
    EXPECT_EQ(rows[0].lowestRatio, 21.0);
    EXPECT_EQ(rows[0].verdict, Verdict::kReadable);
}

struct JudgeCase {
    std::uint32_t at45, at3, all;
    Verdict verdict;
};

class JudgeTable : public testing::TestWithParam<JudgeCase> {};

TEST_P(JudgeTable, GivesExactlyOneVerdict) {
    EXPECT_EQ(Judge(GetParam().at45, GetParam().at3, GetParam().all), GetParam().verdict);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, JudgeTable,
                         testing::Values(JudgeCase{4, 4, 4, Verdict::kReadable},
                                         JudgeCase{1, 1, 1, Verdict::kReadable},
                                         JudgeCase{3, 4, 4, Verdict::kLargeTextOnly},
                                         JudgeCase{0, 4, 4, Verdict::kLargeTextOnly},
                                         JudgeCase{3, 3, 4, Verdict::kPartly},
                                         JudgeCase{0, 3, 5, Verdict::kPartly},
                                         JudgeCase{2, 2, 4, Verdict::kUnreadable},
                                         JudgeCase{2, 2, 5, Verdict::kUnreadable},
                                         JudgeCase{0, 0, 1, Verdict::kUnreadable}));

TEST(ReportText, TabSeparatedWithCrLfAfterEveryLine) {
    const auto rows =
        LegibilityRows(Strip({0x000000, 0xFFFFFF}), std::vector<Rgb>{{255, 255, 255}, {0, 0, 0}});
    EXPECT_EQ(
        ReportTsvUtf8(rows),
        "色\t最低コントラスト比\t最高コントラスト比\t4.5:1以上の割合(%)\t3:1以上の割合(%)\t判定\r\n"
        "#FFFFFF\t1.00\t21.00\t50.0\t50.0\t読めない\r\n"
        "#000000\t1.00\t21.00\t50.0\t50.0\t読めない\r\n");
    // The words are UTF-8, whatever the code page: 色 is E8 89 B2.
    EXPECT_EQ(ReportTsvUtf8({}).substr(0, 3), "\xE8\x89\xB2");
    EXPECT_EQ(ReportTsvUtf8({}).find("\r\n"), ReportTsvUtf8({}).size() - 2);
}

TEST(ReportText, RatiosRoundDownSoTheyAgreeWithTheVerdict) {
    EXPECT_EQ(RatioText(4.5), "4.50");
    EXPECT_EQ(RatioText(std::nextafter(4.5, 0.0)), "4.49");
    EXPECT_EQ(RatioText(3.0), "3.00");
    EXPECT_EQ(RatioText(std::nextafter(3.0, 0.0)), "2.99");
    EXPECT_EQ(RatioText(1.0), "1.00");
    EXPECT_EQ(RatioText(21.0), "21.00");
    EXPECT_EQ(RatioText(10.049), "10.04");
}

TEST(ReportText, SharesRoundDownToATenthOfAPercent) {
    struct Share {
        std::uint32_t part, whole;
        const char* text;
    };
    for (const Share& s :
         {Share{1, 2, "50.0"}, Share{0, 5, "0.0"}, Share{5, 5, "100.0"}, Share{1, 3, "33.3"},
          Share{2, 3, "66.6"}, Share{1999, 2000, "99.9"}, Share{1, 2000, "0.0"},
          Share{3, 40, "7.5"}, Share{0, 0, "0.0"}, Share{4294967295u, 4294967295u, "100.0"}}) {
        EXPECT_EQ(ShareText(s.part, s.whole), s.text) << s.part << " of " << s.whole;
    }
}

TEST(ReportText, AnUnreadableImageIsOneLineSayingWhy) {
    const std::vector<std::string> lines = {
        std::string(UnreadableImageUtf8(ImageProblem::kUnknownFormat)),
        std::string(UnreadableImageUtf8(ImageProblem::kDamagedFile)),
        std::string(UnreadableImageUtf8(ImageProblem::kNotFound)),
        std::string(UnreadableImageUtf8(ImageProblem::kCannotOpen))};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].find_first_of("\r\n"), std::string::npos) << lines[i];
        EXPECT_NE(lines[i].find("読めません"), std::string::npos) << lines[i];
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(lines[i], lines[j]);
    }
}

// Rows by hand: colour, lowest, highest, at 4.5, at 3, pixels, verdict.
std::vector<LegibilityRow> SortFixture() {
    return {
        {{0x00, 0x00, 0x03}, 2.0, 9.0, 1, 3, 4, Verdict::kPartly},
        {{0x00, 0x00, 0x01}, 1.0, 9.0, 1, 1, 4, Verdict::kUnreadable},
        {{0x00, 0x00, 0x04}, 4.6, 5.0, 4, 4, 4, Verdict::kReadable},
        {{0x00, 0x00, 0x02}, 1.0, 8.0, 2, 4, 8, Verdict::kLargeTextOnly},  // shares of 8 pixels
    };
}

struct SortCase {
    ReportColumn column;
    SortDirection direction;
    std::vector<int> blues;  // the rows' order, by their blue channel
};

class SortTable : public testing::TestWithParam<SortCase> {};

TEST_P(SortTable, SortsByTheColumnKeepingTiesInOrder) {
    auto rows = SortFixture();
    SortRows(rows, GetParam().column, GetParam().direction);
    std::vector<int> blues;
    for (const auto& row : rows) blues.push_back(row.colour.blue);
    EXPECT_EQ(blues, GetParam().blues);
}

using Col = ReportColumn;
constexpr auto kUp = SortDirection::kAscending;
constexpr auto kDown = SortDirection::kDescending;

INSTANTIATE_TEST_SUITE_P(Table, SortTable,
                         testing::Values(SortCase{Col::kColour, kUp, {1, 2, 3, 4}},
                                         SortCase{Col::kColour, kDown, {4, 3, 2, 1}},
                                         SortCase{Col::kLowestRatio, kUp, {1, 2, 3, 4}},
                                         SortCase{Col::kLowestRatio, kDown, {4, 3, 1, 2}},
                                         SortCase{Col::kHighestRatio, kUp, {4, 2, 3, 1}},
                                         SortCase{Col::kHighestRatio, kDown, {3, 1, 2, 4}},
                                         // 1/4, 1/4, 4/4 and 2/8: three ties.
                                         SortCase{Col::kShareAt45, kUp, {3, 1, 2, 4}},
                                         SortCase{Col::kShareAt45, kDown, {4, 3, 1, 2}},
                                         SortCase{Col::kShareAt3, kUp, {1, 2, 3, 4}},
                                         SortCase{Col::kVerdict, kUp, {4, 2, 3, 1}},
                                         SortCase{Col::kVerdict, kDown, {1, 3, 2, 4}}));

}  // namespace
}  // namespace tintframe
