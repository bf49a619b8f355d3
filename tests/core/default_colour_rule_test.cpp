// The rule added for a colour no HTML sets: the least that gives the row its
// new colour, checked by reading the page again with it, as the report does.
// The pages with such rules added are in the differential corpus too
// (53-added-default-rules.htm), where Chromium agrees on every row.
#include "legibility/editor_text/default_colour_rule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shift_jis.h"
#include "shift_jis_encoder.h"

namespace tintframe {
namespace {

const test::ShiftJisTestEncoder kEncoder;

PageColours Read(const std::string& html) {
    return ReadPageColours(html, ShiftJisCodePage(), kEncoder);
}

const TextRun* RunOf(const PageColours& page, Rgba colour, Backing backing, bool large) {
    const auto it = std::find_if(page.runs.begin(), page.runs.end(), [&](const TextRun& run) {
        return run.colour == colour && run.backing == backing && run.large == large;
    });
    return it == page.runs.end() ? nullptr : &*it;
}

constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kLink{0x00, 0x00, 0xEE, 255};
constexpr Rgba kVisited{0x55, 0x1A, 0x8B, 255};
constexpr Rgb kNew{0x1A, 0x2B, 0x3C};
const Backing kImage{};

struct RuleCase {
    std::string what;
    std::string html;
    Rgba colour;  // the row's, over the image, small
    std::string css;
    bool otherSizeToo = false;
};

void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.what << ": " << sjis::Escaped(c.html);
}

class DefaultColourRuleTable : public testing::TestWithParam<RuleCase> {};

TEST_P(DefaultColourRuleTable, GivesTheRowTheColourAndLeavesTheRestAsItWas) {
    const RuleCase& c = GetParam();
    const PageColours before = Read(c.html);
    const TextRun* run = RunOf(before, c.colour, kImage, false);
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(run->spellings.empty());
    const DefaultColourPlan plan =
        PlanDefaultColourRule(c.html, ShiftJisCodePage(), kEncoder, *run, kNew);
    ASSERT_TRUE(plan.rule) << plan.whyNotUtf8;
    EXPECT_EQ(plan.rule->css, c.css);
    EXPECT_EQ(plan.rule->element, "<style>" + c.css + "</style>\r\n");
    EXPECT_EQ(plan.rule->otherSizeToo, c.otherSizeToo);

    const PageColours after = Read(plan.rule->element + c.html);
    EXPECT_EQ(RunOf(after, c.colour, kImage, false), nullptr);
    const TextRun* now = RunOf(after, Opaque(kNew), kImage, false);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->sample, run->sample);
    // The added rule is now where the row's colour is written.
    ASSERT_EQ(now->spellings.size(), 1U);
    EXPECT_EQ(plan.rule->element.substr(now->spellings[0].offset, now->spellings[0].length),
              "#1A2B3C");
    // Every other row keeps its colour, backing and size.
    std::size_t others = 0;
    for (const TextRun& other : before.runs) {
        if (other.colour == c.colour && other.backing == kImage) continue;
        ++others;
        EXPECT_NE(RunOf(after, other.colour, other.backing, other.large), nullptr) << other.sample;
    }
    EXPECT_EQ(after.runs.size(), others + (c.otherSizeToo ? 2 : 1));
}

const std::string kP = "<P>" + sjis::kHyo + "</P>\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultColourRuleTable,
    testing::Values(
        RuleCase{"text", kP, kBlack, ":where(body) { color: #1A2B3C; }"},
        // In quirks mode a table takes the body's colour, even inside another.
        RuleCase{"text and tables",
                 kP + "<TABLE><TR><TD>" + sjis::kSo +
                     "</TD></TR></TABLE><DIV STYLE=\"color: "
                     "#00AA00\">green<TABLE><TR><TD>t</TD></TR></TABLE></DIV>",
                 kBlack, ":where(body) { color: #1A2B3C; }"},
        // The same text as a heading: the same default over the same image.
        RuleCase{"text and a heading", "<H1>" + sjis::kA + "</H1>" + kP, kBlack,
                 ":where(body) { color: #1A2B3C; }", true},
        RuleCase{"a link", "<A HREF=\"next.htm\">" + sjis::kTsu + "</A>", kLink,
                 ":where(a:link) { color: #1A2B3C; }"},
        RuleCase{"a visited link", "<A HREF=\"next.htm\">" + sjis::kTsu + "</A>", kVisited,
                 ":where(a:visited) { color: #1A2B3C; }"},
        // The page's own rules win over one that counts nothing and comes first,
        // however little they count: a type selector, a presentational
        // attribute, a rule of the same weight as a:link.
        RuleCase{"beside the page's own colours",
                 "<STYLE>p.own { color: #AA0000 } span { color: #00AA00 }"
                 " .nav a { color: #880088 } a { color: #008888 }</STYLE>\r\n<P CLASS=own>own</P>" +
                     kP + "<SPAN>span</SPAN><FONT COLOR=\"#0000AA\">font</FONT>",
                 kBlack, ":where(body) { color: #1A2B3C; }"},
        RuleCase{"a link beside the page's",
                 "<STYLE>.nav a { color: #880088 }</STYLE><DIV CLASS=nav><A HREF=\"a.htm\">a</A>"
                 "</DIV><A HREF=\"b.htm\">b</A><A HREF=\"c.htm\"><FONT COLOR=\"#0000AA\">c</FONT>"
                 "</A>" +
                     kP,
                 kLink, ":where(a:link) { color: #1A2B3C; }"}));

struct RefusalCase {
    std::string what;
    std::string html;
    Rgba colour;
    Backing backing;
    std::string why;  // a piece of the reason
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.what << ": " << sjis::Escaped(c.html);
}

class DefaultColourRefusalTable : public testing::TestWithParam<RefusalCase> {};

TEST_P(DefaultColourRefusalTable, SaysWhyNoRuleWillDo) {
    const RefusalCase& c = GetParam();
    const TextRun* run = nullptr;
    const PageColours page = Read(c.html);
    run = RunOf(page, c.colour, c.backing, false);
    ASSERT_NE(run, nullptr);
    const DefaultColourPlan plan =
        PlanDefaultColourRule(c.html, ShiftJisCodePage(), kEncoder, *run, kNew);
    EXPECT_FALSE(plan.rule);
    EXPECT_NE(plan.whyNotUtf8.find(c.why), std::string::npos) << plan.whyNotUtf8;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultColourRefusalTable,
    testing::Values(
        // The same black over a white box is another row, and white text
        // suggested for a dark image would vanish from the box.
        RefusalCase{"black over a box too",
                    kP + "<DIV STYLE=\"background-color: #FFFFFF\">" + sjis::kSo + "</DIV>", kBlack,
                    kImage, "ほかの背景や色の文字の行"},
        // <mark> has the browser's black of its own, which the body's does not reach.
        RefusalCase{"marked text", "<MARK>" + sjis::kA + "</MARK>", kBlack,
                    Backing{Backing::Kind::kOpaque, {255, 255, 0, 255}}, "既定の色のままになる"},
        // A colour the page sets with no spelling in the editor is no default.
        RefusalCase{"a placeholder", "<INPUT PLACEHOLDER=\"" + sjis::kTsu + "\">",
                    Rgba{0x75, 0x75, 0x75, 255},
                    Backing{Backing::Kind::kOpaque, {255, 255, 255, 255}}, "既定の色"}));

TEST(DefaultColourRule, ATextChangedSinceItsRowsWereReadIsNotGuessedAt) {
    const PageColours page = Read(kP);
    ASSERT_FALSE(page.runs.empty());
    TextRun run = page.runs.front();
    const DefaultColourPlan plan =
        PlanDefaultColourRule("<FONT COLOR=red>" + kP, ShiftJisCodePage(), kEncoder, run, kNew);
    EXPECT_FALSE(plan.rule);
    EXPECT_NE(plan.whyNotUtf8.find("変わった"), std::string::npos);
}

}  // namespace
}  // namespace tintframe
