// Which elements a selector matches, by the table that headless Chromium
// also answers (tests/browser/check_css_cases.sh).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "css_test_page.h"
#include "legibility/css/style_sheet.h"
#include "shift_jis.h"
#include "shift_jis_encoder.h"
#include "text/code_page.h"

namespace tintframe::css {
namespace {

constexpr std::string_view kTable =
#include "css_selector_cases.inc"
    ;

// The names of the elements a selector matches, as the table writes them.
std::string Matched(std::string_view fragment, const std::string& selector, bool quirks,
                    LinkState link = LinkState::kUnvisited) {
    const std::string css = selector + " { column-rule-style: dotted }";
    const html::Document page = testing::BuildPage(fragment, css, quirks);
    StyleSheetSet sheets(page, ShiftJisCodePage(), MediaContext{});
    sheets.Add(css, 0, Origin::kAuthor);
    std::string names;
    for (const html::NodeId element : testing::Elements(page)) {
        std::vector<MatchedDeclaration> matched;
        sheets.Match(element, link, matched);
        if (matched.empty()) continue;
        if (!names.empty()) names += ' ';
        names += testing::NameOf(page, element);
    }
    return names;
}

TEST(SelectorTable, MatchesWhatChromiumMatches) {
    int lines = 0;
    for (const testing::TableCase& c : testing::ReadTable(kTable)) {
        std::string fragment;
        for (const std::string& line : c.lines) {
            if (!line.starts_with("? ")) fragment += (fragment.empty() ? "" : "\n") + line;
        }
        for (const std::string& line : c.lines) {
            if (!line.starts_with("? ")) continue;
            const std::size_t arrow = line.find(" =>");
            const std::string selector = line.substr(2, arrow - 2);
            std::string expected = arrow + 3 < line.size() ? line.substr(arrow + 4) : "";
            EXPECT_EQ(Matched(fragment, selector, c.quirks), expected)
                << c.what << " | " << selector;
            ++lines;
        }
    }
    EXPECT_GT(lines, 100);  // the table was read
}

TEST(Selectors, VisitedLinksMatchVisitedAndNotLink) {
    const std::string page = "<a id=a href=x><span id=s></span></a><a id=b></a>";
    EXPECT_EQ(Matched(page, ":visited", false, LinkState::kVisited), "a");
    EXPECT_EQ(Matched(page, ":link", false, LinkState::kVisited), "");
    EXPECT_EQ(Matched(page, ":visited span", false, LinkState::kVisited), "s");
    EXPECT_EQ(Matched(page, ":any-link", false, LinkState::kVisited), "a");
    // :has() never tells which links were visited.
    EXPECT_EQ(Matched(page, "body:has(:visited)", false, LinkState::kVisited), "");
}

// Names and values are compared by characters: a trail byte is never an
// ASCII letter, in either mode.
struct ShiftJisCase {
    std::string what;
    std::string fragment;
    std::string selector;
    bool quirks;
    std::string matched;
};

void PrintTo(const ShiftJisCase& c, std::ostream* os) {
    *os << c.what;
}

class ShiftJisSelectors : public ::testing::TestWithParam<ShiftJisCase> {};

TEST_P(ShiftJisSelectors, CompareCharacters) {
    const ShiftJisCase& c = GetParam();
    EXPECT_EQ(Matched(c.fragment, c.selector, c.quirks), c.matched);
}

const std::string kTsuA = sjis::kTsu + sjis::kA;  // ツア: 0x83 0x61 0x83 0x41

TEST(Selectors, AnEscapedCharacterMatchesItsBytesGivenAnEncoder) {
    const html::Document page = testing::BuildPage(
        "<p id=a class=" + sjis::kSo + "></p><p id=b title=" + sjis::kA + "></p>", "", false);
    const test::ShiftJisTestEncoder encoder;
    for (const bool withEncoder : {false, true}) {
        StyleSheetSet sheets(page, ShiftJisCodePage(), MediaContext{},
                             withEncoder ? &encoder : nullptr);
        sheets.Add(".\\30BD { x: 1 } [title=\"\\30A2\"] { y: 2 }", 0, Origin::kAuthor);
        std::vector<MatchedDeclaration> a;
        std::vector<MatchedDeclaration> b;
        sheets.Match(testing::ElementById(page, "a"), LinkState::kUnvisited, a);
        sheets.Match(testing::ElementById(page, "b"), LinkState::kUnvisited, b);
        EXPECT_EQ(a.size(), withEncoder ? 1u : 0u);
        EXPECT_EQ(b.size(), withEncoder ? 1u : 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, ShiftJisSelectors,
    ::testing::Values(
        ShiftJisCase{"a class of double-byte characters", "<p id=a class=" + sjis::kSo + "></p>",
                     "." + sjis::kSo, false, "a"},
        ShiftJisCase{"an id ending in a trail backslash", "<p id=" + sjis::kHyo + "></p>",
                     "#" + sjis::kHyo, false, sjis::kHyo},
        ShiftJisCase{"quirks mode folds no trail byte", "<p id=a class=" + sjis::kTsu + "></p>",
                     "." + sjis::kA, true, ""},
        ShiftJisCase{"quirks mode folds the ASCII around it",
                     "<p id=a class=X" + sjis::kA + "></p>", ".x" + sjis::kA, true, "a"},
        ShiftJisCase{"a substring never starts at a trail byte", "<p id=a title=" + kTsuA + "></p>",
                     "[title*=A]", false, ""},
        ShiftJisCase{"nor a suffix", "<p id=a title=" + kTsuA + "></p>", "[title$=A]", false, ""},
        ShiftJisCase{"a whole character is found", "<p id=a title=" + kTsuA + "></p>",
                     "[title*=\"" + sjis::kA + "\"]", false, "a"},
        ShiftJisCase{"the i flag folds no trail byte", "<p id=a title=" + sjis::kTsu + "></p>",
                     "[title=\"" + sjis::kA + "\" i]", false, ""},
        ShiftJisCase{"an escape does not come from a trail byte",
                     "<p id=a class=" + sjis::kSo + "41></p>", "." + sjis::kSo + "41", false, "a"},
        // A name whose trail byte is an ASCII capital ("ア" is 0x83 0x41),
        // on an ancestor and on the element itself, in either mode.
        ShiftJisCase{"a double-byte element name above",
                     "<x-" + sjis::kA + "><p id=b></p></x-" + sjis::kA + ">",
                     "x-" + sjis::kA + " p", false, "b"},
        ShiftJisCase{"the same in quirks mode",
                     "<x-" + sjis::kA + "><p id=b></p></x-" + sjis::kA + ">",
                     "x-" + sjis::kA + " > p", true, "b"},
        ShiftJisCase{"and as the subject", "<x-" + sjis::kA + " id=c></x-" + sjis::kA + ">",
                     "x-" + sjis::kA, false, "c"}));

}  // namespace
}  // namespace tintframe::css
