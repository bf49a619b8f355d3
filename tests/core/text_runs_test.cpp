#include "legibility/page_walk/text_runs.h"

#include <gtest/gtest.h>

#include <string>

#include "shift_jis.h"

namespace tintframe {
namespace {

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
const Backing kImage{};

class TextRunsTest : public testing::Test {
protected:
    // The page: a head of 4 bytes, then the editor's HTML.
    void SetPage(std::string editor) { page_ = "HEAD" + editor; }
    TextRunBuilder Builder() {
        return TextRunBuilder(page_, 4, page_.size(), ShiftJisCodePage(), provenance_,
                              std::string());
    }

    std::string page_;
    css::Provenance provenance_{4, 1 << 20};
};

TEST_F(TextRunsTest, OneRunPerColourBackingAndSizeInTheOrderFirstDrawn) {
    SetPage("0123456789");
    TextRunBuilder runs = Builder();
    runs.Add("a", 4, kRed, kImage, false, css::Provenance::kNone);
    runs.Add("b", 5, kBlue, kImage, false, css::Provenance::kNone);
    runs.Add("c", 6, kRed, kImage, true, css::Provenance::kNone);
    runs.Add("d", 7, kRed, {Backing::Kind::kOpaque, kBlue}, false, css::Provenance::kNone);
    runs.Add("e", 8, kRed, kImage, false, css::Provenance::kNone);
    const std::vector<TextRun> result = runs.Finish();
    ASSERT_EQ(result.size(), 4u);
    EXPECT_EQ(result[0].colour, kRed);
    EXPECT_EQ(result[0].sample, "ae");
    EXPECT_EQ(result[1].colour, kBlue);
    EXPECT_TRUE(result[2].large);
    EXPECT_EQ(result[3].backing.kind, Backing::Kind::kOpaque);
}

TEST_F(TextRunsTest, SamplesCollapseWhiteSpaceAndKeepWholeCharacters) {
    SetPage("x");
    TextRunBuilder runs = Builder();
    runs.Add("  Hello \r\n  world ", 4, kRed, kImage, false, css::Provenance::kNone);
    runs.Add("&#160;again", 30, kRed, kImage, false, css::Provenance::kNone);
    runs.Add(sjis::kA + sjis::kTsu, 4, kBlue, kImage, false, css::Provenance::kNone);
    runs.Add("ab&#8364;cdefghijklmnopq", 4, kRed, {Backing::Kind::kOpaque, kRed}, false,
             css::Provenance::kNone);
    const std::vector<TextRun> result = runs.Finish();
    ASSERT_EQ(result.size(), 3u);
    EXPECT_EQ(result[0].sample, "Hello world agai");
    EXPECT_EQ(result[1].sample, sjis::kA + sjis::kTsu);
    EXPECT_EQ(result[2].sample, "ab&#8364;cdefghijklmno");
}

// The tree keeps a reference Shift-JIS cannot hold as written, in any of its
// spellings; the sample holds the character it draws, one of the sample's.
TEST_F(TextRunsTest, KeptReferencesAreSampledAsTheCharactersDrawn) {
    SetPage("x");
    TextRunBuilder runs = Builder();
    runs.Add("&#8364;uro &copy &#x1F600;&NotNestedLessLess;", 4, kRed, kImage, false,
             css::Provenance::kNone);
    runs.Add("A &amp B &unknown;", 4, kBlue, kImage, false, css::Provenance::kNone);
    const std::vector<TextRun> result = runs.Finish();
    ASSERT_EQ(result.size(), 2u);
    // U+2AA1 U+0338: a name that stands for two code points.
    EXPECT_EQ(result[0].sample, "&#8364;uro &#169; &#128512;&#10913;&#824;");
    EXPECT_EQ(result[1].sample, "A &#38; B &unknown;");

    const std::vector<SamplePiece> pieces = SamplePieces(result[0].sample);
    ASSERT_EQ(pieces.size(), 7u);
    EXPECT_EQ(pieces[0].character, U'\u20AC');
    EXPECT_EQ(pieces[1].ansi, "uro ");
    EXPECT_EQ(pieces[1].character, 0u);
    EXPECT_EQ(pieces[2].character, U'\u00A9');
    EXPECT_EQ(pieces[3].ansi, " ");
    EXPECT_EQ(pieces[4].character, U'\U0001F600');
    EXPECT_EQ(pieces[5].character, U'\u2AA1');
    EXPECT_EQ(pieces[6].character, U'\u0338');
    const std::vector<SamplePiece> plain = SamplePieces("a & b");
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].ansi, "a & b");
}

TEST_F(TextRunsTest, TextDrawnAgainIsSampledOnce) {
    // A link's text, drawn unvisited and then visited.
    SetPage("x");
    TextRunBuilder runs = Builder();
    runs.Add("in", 10, kRed, kImage, false, css::Provenance::kNone);
    runs.Add("link", 12, kBlue, kImage, false, css::Provenance::kNone);
    runs.Add("in", 10, kRed, kImage, false, css::Provenance::kNone);
    runs.Add("link", 12, kRed, kImage, false, css::Provenance::kNone);
    const std::vector<TextRun> result = runs.Finish();
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0].sample, "inlink");
    EXPECT_EQ(result[1].sample, "link");
}

TEST_F(TextRunsTest, NoInkInWhiteSpaceAndNoBreakSpaces) {
    SetPage("x");
    const TextRunBuilder utf8(page_, 4, page_.size(), ShiftJisCodePage(), provenance_, "\xC2\xA0");
    EXPECT_FALSE(utf8.HasInk(" \t\r\n\f"));
    EXPECT_FALSE(utf8.HasInk("\xC2\xA0 &#160;&#xA0;"));
    // References a code page cannot hold stay as written in the tree.
    EXPECT_FALSE(utf8.HasInk("&nbsp; &nbsp&NonBreakingSpace; &#00160 &#XA0;"));
    EXPECT_TRUE(utf8.HasInk("&nbsp;&amp;"));
    EXPECT_TRUE(utf8.HasInk("&#161;"));
    EXPECT_TRUE(utf8.HasInk(" . "));
    EXPECT_TRUE(utf8.HasInk("&#8364;"));
    EXPECT_TRUE(utf8.HasInk("\xE3\x80\x80"));  // an ideographic space is a character
}

TEST_F(TextRunsTest, SpellingsInSourceOrderAndTheLineAndColumnOfTheFirst) {
    // Line 2 column 3 is "c"; a double-byte character is one column.
    SetPage(std::string("ab\r\n") + sjis::kA + "xcolour\ny");
    const std::size_t colour = 4 + 4 + 2 + 1;
    TextRunBuilder runs = Builder();
    const css::Provenance::Id second = provenance_.Of(colour, 6);
    const css::Provenance::Id first = provenance_.Of(4, 2);
    runs.Add("a", 4, kRed, kImage, false, second);
    runs.Add("b", 4, kRed, kImage, false, first);
    runs.Add("c", 4, kRed, kImage, false, second);
    // Nothing sets blue: the place of its first text ("y", line 3).
    runs.Add("y", page_.size() - 1, kBlue, kImage, false, css::Provenance::kNone);
    const std::vector<TextRun> result = runs.Finish();
    ASSERT_EQ(result.size(), 2u);
    ASSERT_EQ(result[0].spellings.size(), 2u);
    EXPECT_EQ(result[0].spellings[0], (SourceSpan{0, 2}));
    EXPECT_EQ(result[0].spellings[1], (SourceSpan{colour - 4, 6}));
    EXPECT_EQ(result[0].line, 1u);
    EXPECT_EQ(result[0].column, 1u);
    EXPECT_TRUE(result[1].spellings.empty());
    EXPECT_EQ(result[1].line, 3u);
    EXPECT_EQ(result[1].column, 1u);

    TextRunBuilder again = Builder();
    again.Add("a", 4, kRed, kImage, false, second);
    const std::vector<TextRun> one = again.Finish();
    EXPECT_EQ(one[0].line, 2u);
    EXPECT_EQ(one[0].column, 3u);
}

TEST_F(TextRunsTest, PlacesOutsideTheEditorAreNoSpellings) {
    SetPage("abc");
    EXPECT_EQ(provenance_.Of(0, 2), css::Provenance::kNone);  // in the head
    EXPECT_EQ(provenance_.Of(3, 2), css::Provenance::kNone);  // across its start
}

}  // namespace
}  // namespace tintframe
