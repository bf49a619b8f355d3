#include "legibility/measure/report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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

TextRun TextRunOf(Rgba colour, Backing backing = {}, bool large = false) {
    TextRun run;
    run.colour = colour;
    run.backing = backing;
    run.large = large;
    return run;
}

// Runs of opaque body text over the image, as the page's plain text is.
std::vector<TextRun> OverImage(const std::vector<Rgb>& colours) {
    std::vector<TextRun> runs;
    for (const Rgb colour : colours) runs.push_back(TextRunOf(Opaque(colour)));
    return runs;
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
    const auto rows = LegibilityRows(Strip(GetParam().pixels), OverImage({text}));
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
    const auto rows = LegibilityRows(Strip({0x000000, 0x123456}, true), OverImage({{0, 0, 0}}));
    EXPECT_EQ(rows[0].lowestRatio, 21.0);
    EXPECT_EQ(rows[0].verdict, Verdict::kReadable);
}

struct BackingCase {
    std::string what;
    std::vector<std::uint32_t> pixels;
    Rgba text;
    Backing backing;
    bool large;
    std::string cells;  // lowest, highest, share at 4.5, share at 3, verdict
};

void PrintTo(const BackingCase& c, std::ostream* os) {
    *os << c.what;
}

class BackingRows : public testing::TestWithParam<BackingCase> {};

TEST_P(BackingRows, JudgeTheTextOverWhatLiesBehindIt) {
    const BackingCase& c = GetParam();
    const std::vector<TextRun> runs = {TextRunOf(c.text, c.backing, c.large)};
    const auto rows = LegibilityRows(Strip(c.pixels), runs);
    ASSERT_EQ(rows.size(), 1u);
    std::string cells;
    for (const ReportColumn column :
         {ReportColumn::kLowestRatio, ReportColumn::kHighestRatio, ReportColumn::kShareAt45,
          ReportColumn::kShareAt3, ReportColumn::kVerdict}) {
        if (!cells.empty()) cells += '\t';
        cells += CellUtf8(rows[0], column);
    }
    EXPECT_EQ(cells, c.cells);
}

constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Backing kImage{};
// Black at half strength (0x80) over white paints #7F7F7F, 4.00:1 against
// white; over black it paints black.
constexpr Backing kHalfBlack{Backing::Kind::kTranslucentOverImage, {0, 0, 0, 0x80}};
constexpr Backing OpaqueBacking(std::uint8_t level) {
    return {Backing::Kind::kOpaque, {level, level, level, 255}};
}

INSTANTIATE_TEST_SUITE_P(Table, BackingRows,
                         testing::Values(BackingCase{"a scrim darkens every pixel",
                                                     {0xFFFFFF, 0x000000},
                                                     kWhite,
                                                     kHalfBlack,
                                                     false,
                                                     "4.00\t21.00\t50.0\t100.0\t大きな文字なら"},
                                         BackingCase{"large text over the scrim",
                                                     {0xFFFFFF, 0x000000},
                                                     kWhite,
                                                     kHalfBlack,
                                                     true,
                                                     "4.00\t21.00\t50.0\t100.0\t読める"},
                                         BackingCase{"translucent text blends into each pixel",
                                                     {0xFFFFFF, 0x000000},
                                                     {0, 0, 0, 0x80},
                                                     kImage,
                                                     false,
                                                     "1.00\t4.00\t0.0\t50.0\t読めない"},
                                         BackingCase{"transparent text reads nowhere",
                                                     {0x767676},
                                                     {255, 255, 255, 0},
                                                     kImage,
                                                     false,
                                                     "1.00\t1.00\t0.0\t0.0\t読めない"},
                                         BackingCase{"large text at 3:1 over the image",
                                                     {0x949494},
                                                     kWhite,
                                                     kImage,
                                                     true,
                                                     "3.03\t3.03\t0.0\t100.0\t読める"},
                                         BackingCase{"an opaque backing hides the image",
                                                     {0x000000},
                                                     {0x76, 0x76, 0x76, 255},
                                                     OpaqueBacking(0xFF),
                                                     false,
                                                     "4.54\t4.54\t100.0\t100.0\t読める"},
                                         BackingCase{"just under 4.5:1 on an opaque backing",
                                                     {0x000000},
                                                     {0x77, 0x77, 0x77, 255},
                                                     OpaqueBacking(0xFF),
                                                     false,
                                                     "4.47\t4.47\t0.0\t100.0\t大きな文字なら"},
                                         BackingCase{"under 3:1 on an opaque backing",
                                                     {0x000000},
                                                     {0x95, 0x95, 0x95, 255},
                                                     OpaqueBacking(0xFF),
                                                     true,
                                                     "2.99\t2.99\t0.0\t0.0\t読めない"},
                                         BackingCase{"translucent text on an opaque backing",
                                                     {0x000000},
                                                     {0, 0, 0, 0x80},
                                                     OpaqueBacking(0xFF),
                                                     false,
                                                     "4.00\t4.00\t0.0\t100.0\t大きな文字なら"},
                                         BackingCase{"a background image of the element's own",
                                                     {0x000000},
                                                     kWhite,
                                                     {Backing::Kind::kUnmeasured, {}},
                                                     false,
                                                     "-\t-\t-\t-\t測れない（要素の背景画像）"}));

struct JudgeCase {
    std::uint32_t at45, at3, all;
    Verdict verdict;
};

class JudgeTable : public testing::TestWithParam<JudgeCase> {};

TEST_P(JudgeTable, GivesExactlyOneVerdict) {
    EXPECT_EQ(Judge(GetParam().at45, GetParam().at3, GetParam().all), GetParam().verdict);
}

TEST(JudgeTable, LargeTextIsReadableAtThreeToOne) {
    EXPECT_EQ(Judge(0, 4, 4, true), Verdict::kReadable);
    EXPECT_EQ(Judge(4, 4, 4, true), Verdict::kReadable);
    EXPECT_EQ(Judge(3, 3, 4, true), Verdict::kPartly);
    EXPECT_EQ(Judge(0, 2, 4, true), Verdict::kUnreadable);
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
    std::vector<TextRun> runs = OverImage({{255, 255, 255}, {0, 0, 0}});
    runs[0].line = 12;
    runs[0].column = 5;
    runs[1].large = true;
    runs[1].backing = {Backing::Kind::kOpaque, {0xFF, 0xCC, 0x00, 255}};
    runs[1].line = 3;
    runs[1].column = 40;
    runs.push_back(
        TextRunOf({0, 0, 0, 0x80}, {Backing::Kind::kTranslucentOverImage, {0, 0, 0, 0x80}}));
    runs.back().line = 1;
    runs.back().column = 1;
    runs.push_back(TextRunOf({0, 0, 0, 255}, {Backing::Kind::kUnmeasured, {}}));
    runs.back().line = 2;
    runs.back().column = 9;
    const auto rows = LegibilityRows(Strip({0x000000, 0xFFFFFF}), runs);
    EXPECT_EQ(ReportTsvUtf8(rows),
              "色\t最低コントラスト比\t最高コントラスト比\t4.5:1以上の割合(%)\t3:1以上の割合(%)"
              "\t判定\t背景\t大きさ\t箇所\t提案色\t下地\r\n"
              "#FFFFFF\t1.00\t21.00\t50.0\t50.0\t読めない\t画像\t本文\t12:5\t\t\r\n"
              "#000000\t13.88\t13.88\t100.0\t100.0\t読める\t#FFCC00\t大きな文字\t3:40\t\t\r\n"
              "#00000080\t1.00\t2.63\t0.0\t0.0\t読めない\t画像+半透明\t本文\t1:1\t\t\r\n"
              "#000000\t-\t-\t-\t-\t測れない（要素の背景画像）\t測定なし\t本文\t2:9\t-\t-\r\n");
    // The words are UTF-8, whatever the code page: 色 is E8 89 B2.
    EXPECT_EQ(ReportTsvUtf8({}).substr(0, 3), "\xE8\x89\xB2");
    EXPECT_EQ(ReportTsvUtf8({}).find("\r\n"), ReportTsvUtf8({}).size() - 2);
}

TEST(ReportText, SuggestionsForTheRowsThatDoNotRead) {
    const LuminanceHistogram image = Strip({0x000000, 0xFFFFFF});
    std::vector<TextRun> runs = OverImage({{255, 255, 255}});
    runs.push_back(TextRunOf(Opaque({0, 0, 0}), {Backing::Kind::kOpaque, {0xFF, 0xCC, 0x00, 255}}));
    // #777777 on white is 4.48:1; #767676, one step darker, is 4.54:1.
    runs.push_back(
        TextRunOf(Opaque({0x77, 0x77, 0x77}), {Backing::Kind::kOpaque, {255, 255, 255, 255}}));
    runs.push_back(TextRunOf({0, 0, 0, 255}, {Backing::Kind::kUnmeasured, {}}));
    runs.push_back(TextRunOf(Opaque({0x77, 0x77, 0x77})));
    std::vector<LegibilityRow> rows = LegibilityRows(image, runs);
    RowAdvisor advisor(image);
    AdviseRows(advisor, rows);

    const std::string backing = BackingCss(*BackingAdvisor(image).Suggest(Opaque({255, 255, 255})));
    EXPECT_EQ(backing.substr(0, 11), "rgba(0,0,0,");
    // Mid grey reads over black at 4.69:1; the white pixels must be made
    // almost black.
    const std::string greyBacking =
        BackingCss(*BackingAdvisor(image).Suggest(Opaque({0x77, 0x77, 0x77})));
    EXPECT_EQ(greyBacking.substr(0, 14), "rgba(0,0,0,0.9") << greyBacking;
    // Greys read at 4.5:1 over both black and white only from #757575 to
    // #767676: white's nearest is the lighter.
    const std::vector<std::vector<std::string>> expected = {
        {"#767676", backing}, {"", ""}, {"#767676", "-"}, {"-", "-"}, {"#767676", greyBacking}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(CellUtf8(rows[i], ReportColumn::kSuggestedColour), expected[i][0]) << i;
        EXPECT_EQ(CellUtf8(rows[i], ReportColumn::kSuggestedBacking), expected[i][1]) << i;
    }
    const std::string table = ReportTsvUtf8(rows);
    EXPECT_NE(table.find("\t提案色\t下地\r\n"), std::string::npos);
    EXPECT_NE(table.find("\t画像\t本文\t\t#767676\t" + backing + "\r\n"), std::string::npos)
        << table;
}

TEST(ReportText, SuggestionsAsTheCellsWriteThem) {
    EXPECT_EQ(SuggestedColourUtf8({ColourSuggestion::Reach::kNormalText, {0x12, 0x34, 0xAB}}),
              "#1234AB");
    EXPECT_EQ(SuggestedColourUtf8({ColourSuggestion::Reach::kLargeText, {0x12, 0x34, 0xAB}}),
              "#1234AB (大きな文字なら)");
    EXPECT_EQ(SuggestedColourUtf8({}), "なし");
    EXPECT_EQ(SuggestedBackingUtf8(Rgba{0, 0, 0, 137}), "rgba(0,0,0,0.537)");
    EXPECT_EQ(SuggestedBackingUtf8(Rgba{255, 255, 255, 128}), "rgba(255,255,255,0.5)");
    EXPECT_EQ(SuggestedBackingUtf8(std::nullopt), "なし");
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
        std::string(UnreadableImageUtf8(ImageProblem::kEmptyFile)),
        std::string(UnreadableImageUtf8(ImageProblem::kNotFound)),
        std::string(UnreadableImageUtf8(ImageProblem::kCannotOpen))};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].find_first_of("\r\n"), std::string::npos) << lines[i];
        EXPECT_NE(lines[i].find("読めません"), std::string::npos) << lines[i];
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(lines[i], lines[j]);
    }
}

// A row by hand: its colour's blue channel, lowest, highest, at 4.5, at 3,
// pixels, verdict.
LegibilityRow Row(std::uint8_t blue, double lowest, double highest, std::uint32_t at45,
                  std::uint32_t at3, std::uint32_t pixels, Verdict verdict) {
    LegibilityRow row;
    row.run.colour = {0, 0, blue, 255};
    row.lowestRatio = lowest;
    row.highestRatio = highest;
    row.pixelsAt45 = at45;
    row.pixelsAt3 = at3;
    row.pixelCount = pixels;
    row.verdict = verdict;
    return row;
}

std::vector<LegibilityRow> SortFixture() {
    return {
        Row(3, 2.0, 9.0, 1, 3, 4, Verdict::kPartly),
        Row(1, 1.0, 9.0, 1, 1, 4, Verdict::kUnreadable),
        Row(4, 4.6, 5.0, 4, 4, 4, Verdict::kReadable),
        Row(2, 1.0, 8.0, 2, 4, 8, Verdict::kLargeTextOnly),  // shares of 8 pixels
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
    for (const auto& row : rows) blues.push_back(row.run.colour.blue);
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

// Backing, size and place, and rows measured against nothing.
TEST(SortTable, SortsByBackingSizeAndPlace) {
    std::vector<LegibilityRow> rows(5);
    const std::array<Backing, 5> backings = {
        Backing{Backing::Kind::kUnmeasured, {}}, Backing{Backing::Kind::kOpaque, {0, 0, 9, 255}},
        Backing{}, Backing{Backing::Kind::kOpaque, {0, 0, 1, 255}},
        Backing{Backing::Kind::kTranslucentOverImage, {0, 0, 0, 9}}};
    const std::array<std::size_t, 5> lines = {7, 2, 2, 10, 1};
    const std::array<std::size_t, 5> columns = {1, 30, 4, 1, 80};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].order = i;
        rows[i].run.backing = backings[i];
        rows[i].run.large = i % 2 == 1;
        rows[i].run.line = lines[i];
        rows[i].run.column = columns[i];
        rows[i].lowestRatio = 2.0 + static_cast<double>(i);
        rows[i].verdict = backings[i].kind == Backing::Kind::kUnmeasured ? Verdict::kUnmeasured
                                                                         : Verdict::kReadable;
    }
    const auto order = [&](ReportColumn column, SortDirection direction) {
        auto sorted = rows;
        SortRows(sorted, column, direction);
        std::vector<std::size_t> orders;
        for (const auto& row : sorted) orders.push_back(row.order);
        return orders;
    };
    EXPECT_EQ(order(Col::kBacking, kUp), (std::vector<std::size_t>{2, 4, 3, 1, 0}));
    EXPECT_EQ(order(Col::kSize, kUp), (std::vector<std::size_t>{0, 2, 4, 1, 3}));
    EXPECT_EQ(order(Col::kPlace, kUp), (std::vector<std::size_t>{4, 2, 1, 0, 3}));
    EXPECT_EQ(order(Col::kPlace, kDown), (std::vector<std::size_t>{3, 0, 1, 2, 4}));
    // No numbers: before every measured row, and after them turned round.
    EXPECT_EQ(order(Col::kLowestRatio, kUp), (std::vector<std::size_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(order(Col::kLowestRatio, kDown), (std::vector<std::size_t>{4, 3, 2, 1, 0}));
    EXPECT_EQ(order(Col::kVerdict, kUp), (std::vector<std::size_t>{1, 2, 3, 4, 0}));
}

// Nothing to suggest first, then by colour or by alpha, then none found.
TEST(SortTable, SortsBySuggestions) {
    using Reach = ColourSuggestion::Reach;
    std::vector<LegibilityRow> rows(6);
    const std::array<std::optional<RowAdvice>, 6> advice = {
        RowAdvice{{Reach::kNone, {}}, true, std::nullopt},
        RowAdvice{{Reach::kNormalText, {0, 0, 9}}, true, Rgba{255, 255, 255, 40}},
        std::nullopt,
        RowAdvice{{Reach::kLargeText, {0, 0, 2}}, true, Rgba{0, 0, 0, 200}},
        RowAdvice{{Reach::kNormalText, {0, 0, 2}}, false, std::nullopt},
        RowAdvice{{Reach::kNormalText, {0, 0, 5}}, true, Rgba{0, 0, 0, 40}},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].order = i;
        rows[i].advice = advice[i];
    }
    const auto order = [&](ReportColumn column, SortDirection direction) {
        auto sorted = rows;
        SortRows(sorted, column, direction);
        std::vector<std::size_t> orders;
        for (const auto& row : sorted) orders.push_back(row.order);
        return orders;
    };
    EXPECT_EQ(order(Col::kSuggestedColour, kUp), (std::vector<std::size_t>{2, 4, 3, 5, 1, 0}));
    EXPECT_EQ(order(Col::kSuggestedColour, kDown), (std::vector<std::size_t>{0, 1, 5, 3, 4, 2}));
    // Black before white at the same alpha.
    EXPECT_EQ(order(Col::kSuggestedBacking, kUp), (std::vector<std::size_t>{2, 4, 5, 1, 3, 0}));
}

}  // namespace
}  // namespace tintframe

namespace tintframe {
namespace {

// A cell's shape: each digit as 0, so texts that differ only in their digits
// share it.
std::string Shape(std::string text, bool hex) {
    for (char& c : text) {
        if ((c >= '0' && c <= '9') || (hex && c >= 'A' && c <= 'F')) c = '0';
    }
    return text;
}

struct WidestCase {
    ReportColumn column;
    const char* cell;
};

// The cells that were cut at their columns' widths have their shape among
// the texts a column is made wide enough for.
TEST(WidestCells, HoldEveryShapeOfTheCellsWithEveryDigit) {
    const WidestCase cases[] = {
        {ReportColumn::kColour, "#FFFFFFB3"},
        {ReportColumn::kColour, "#DDDDDD"},
        {ReportColumn::kLowestRatio, "21.00"},
        {ReportColumn::kHighestRatio, "4.58"},
        {ReportColumn::kShareAt45, "100.0"},
        {ReportColumn::kShareAt3, "37.5"},
        {ReportColumn::kVerdict, "測れない（要素の背景画像）"},
        {ReportColumn::kBacking, "画像+半透明"},
        {ReportColumn::kBacking, "#FFFFFF"},
        {ReportColumn::kPlace, "12345:1234"},
        {ReportColumn::kSuggestedColour, "#767676 (大きな文字なら)"},
        {ReportColumn::kSuggestedBacking, "rgba(255,255,255,0.537)"},
        {ReportColumn::kSuggestedBacking, "rgba(0,0,0,0.914)"},
    };
    for (const WidestCase& c : cases) {
        SCOPED_TRACE(c.cell);
        const bool hex = c.cell[0] == '#';
        const std::vector<std::string> widest = WidestCellsUtf8(c.column);
        bool shaped = false;
        for (const std::string& text : widest)
            shaped = shaped || Shape(text, hex) == Shape(c.cell, hex);
        EXPECT_TRUE(shaped);
    }
}

}  // namespace
}  // namespace tintframe
