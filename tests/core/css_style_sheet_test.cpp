// What Match hands the cascade: each rule once, ranked by origin, layer,
// specificity and order.
#include "legibility/css/style_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "css_test_page.h"
#include "legibility/css/cascade.h"
#include "legibility/css/selector.h"
#include "text/code_page.h"

namespace tintframe::css {
namespace {

struct Sheets {
    explicit Sheets(std::string_view fragment, MediaContext media = {})
        : page(testing::BuildPage(fragment, "", false)), set(page, ShiftJisCodePage(), media) {}

    std::vector<MatchedDeclaration> Match(std::string_view id) const {
        std::vector<MatchedDeclaration> out;
        set.Match(testing::ElementById(page, id), LinkState::kUnvisited, out);
        return out;
    }

    html::Document page;
    StyleSheetSet set;
};

std::string Values(const std::vector<MatchedDeclaration>& matched) {
    std::string out;
    for (const MatchedDeclaration& m : matched)
        out += (out.empty() ? "" : " ") + m.declaration->value;
    return out;
}

TEST(StyleSheetSet, ARuleMatchesOnceWithItsMostSpecificSelector) {
    Sheets sheets("<p id=a class=x></p>");
    sheets.set.Add("p, .x, #a, p.x { color: red; width: 1px }", 0, Origin::kAuthor);
    const std::vector<MatchedDeclaration> matched = sheets.Match("a");
    ASSERT_EQ(matched.size(), 2u);
    EXPECT_EQ(matched[0].specificity, MakeSpecificity(1, 0, 0));
    EXPECT_EQ(matched[1].specificity, MakeSpecificity(1, 0, 0));
    EXPECT_LT(matched[0].order, matched[1].order);
}

TEST(StyleSheetSet, OrderRunsOnOverTheSheetsInTheOrderTheyCame) {
    Sheets sheets("<p id=a></p>");
    sheets.set.Add("p { color: rgb(1,1,1) }", 0, Origin::kUserAgent);
    sheets.set.Add("p { color: rgb(2,2,2) } p { width: 1px }", 0, Origin::kAuthor);
    sheets.set.Add("#a { color: rgb(3,3,3) }", 0, Origin::kAuthor);
    const std::vector<MatchedDeclaration> matched = sheets.Match("a");
    ASSERT_EQ(matched.size(), 4u);
    EXPECT_EQ(Values(matched), "rgb(1,1,1) rgb(2,2,2) 1px rgb(3,3,3)");
    EXPECT_EQ(matched[0].origin, Origin::kUserAgent);
    EXPECT_EQ(matched[3].origin, Origin::kAuthor);
    for (std::size_t i = 1; i < matched.size(); ++i) {
        EXPECT_LT(matched[i - 1].order, matched[i].order);
    }
}

TEST(StyleSheetSet, LayersRankInTheOrderTheyWereDeclared) {
    Sheets sheets("<p id=a></p>");
    sheets.set.Add("@layer b { p { x: b } } p { x: none }", 0, Origin::kAuthor);
    sheets.set.Add("@layer a { p { x: a } } @layer b.c { p { x: c } } @layer { p { x: anon } }", 0,
                   Origin::kAuthor);
    std::vector<MatchedDeclaration> matched = sheets.Match("a");
    ASSERT_EQ(matched.size(), 5u);
    std::sort(matched.begin(), matched.end(),
              [](const auto& x, const auto& y) { return x.layerRank < y.layerRank; });
    // b.c below b, b below a (declared later), the anonymous layer after a,
    // and what is in no layer above all.
    EXPECT_EQ(Values(matched), "c b a anon none");
    EXPECT_LT(matched[3].layerRank, matched[4].layerRank);
}

TEST(StyleSheetSet, EachOriginHasItsOwnLayers) {
    Sheets sheets("<p id=a></p>");
    sheets.set.Add("@layer x { p { x: ua } } p { x: ua-none }", 0, Origin::kUserAgent);
    sheets.set.Add("p { x: none } @layer x { p { x: author } }", 0, Origin::kAuthor);
    const std::vector<MatchedDeclaration> matched = sheets.Match("a");
    ASSERT_EQ(matched.size(), 4u);
    EXPECT_EQ(matched[0].layerRank, 0u);  // the UA's layer x
    EXPECT_EQ(matched[1].layerRank, 1u);  // outside the UA's layers
    EXPECT_EQ(matched[2].layerRank, 1u);  // outside the author's
    EXPECT_EQ(matched[3].layerRank, 0u);  // the author's layer x
}

TEST(StyleSheetSet, TemplateContentsMatchNothing) {
    Sheets sheets("<template id=t><p id=in></p></template>");
    sheets.set.Add("p, * { color: red }", 0, Origin::kAuthor);
    EXPECT_TRUE(sheets.Match("in").empty());
    EXPECT_EQ(sheets.Match("t").size(), 1u);
}

TEST(StyleSheetSet, TheMediaContextDecidesAsTheSheetIsAdded) {
    Sheets narrow("<p id=a></p>", MediaContext{400, 800});
    narrow.set.Add(
        "@media (max-width: 500px) { p { x: narrow } } @media (min-width: 501px) "
        "{ p { x: wide } }",
        0, Origin::kAuthor);
    EXPECT_EQ(Values(narrow.Match("a")), "narrow");
}

TEST(StyleSheetSet, ScopedRulesTellHowFarTheirRootIs) {
    Sheets sheets("<div id=r class=r><section><p id=a></p></section></div>");
    sheets.set.Add("@scope (.r) { p { x: near } :scope { x: root } } p { x: unscoped }", 0,
                   Origin::kAuthor);
    const std::vector<MatchedDeclaration> matched = sheets.Match("a");
    ASSERT_EQ(matched.size(), 2u);
    EXPECT_EQ(Values(matched), "near unscoped");
    EXPECT_EQ(matched[0].scopeProximity, 2u);
    EXPECT_EQ(matched[1].scopeProximity, kUnscoped);
    EXPECT_EQ(sheets.Match("r")[0].scopeProximity, 0u);
}

TEST(StyleSheetSet, AScopeWithoutPreludeNeedsTheSheetsOwner) {
    Sheets sheets("<div id=d><style id=s></style><p id=a></p></div><p id=b></p>");
    sheets.set.Add("@scope { p { x: 1 } }", 0, Origin::kAuthor);
    EXPECT_TRUE(sheets.Match("a").empty());
    sheets.set.Add("@scope { p { x: 2 } }", 0, Origin::kAuthor,
                   testing::ElementById(sheets.page, "s"));
    EXPECT_EQ(Values(sheets.Match("a")), "2");
    EXPECT_TRUE(sheets.Match("b").empty());
}

TEST(StyleSheetSet, AnswersAMediaAttribute) {
    const Sheets wide("<p id=a></p>", MediaContext{1280, 720});
    const Sheets narrow("<p id=a></p>", MediaContext{400, 800});
    EXPECT_TRUE(wide.set.MediaMatches("screen and (min-width: 800px), print"));
    EXPECT_FALSE(narrow.set.MediaMatches("screen and (min-width: 800px), print"));
    EXPECT_TRUE(narrow.set.MediaMatches(""));
    EXPECT_FALSE(narrow.set.MediaMatches("print"));
}

TEST(StyleSheetSet, AnElementWithManyClassesFindsEachRuleOnce) {
    Sheets sheets("<p id=a class='x y x z'></p>");
    sheets.set.Add(".x.y { a: 1 } .z, .x { b: 2 } #a.x { c: 3 } p { d: 4 } * { e: 5 }", 0,
                   Origin::kAuthor);
    EXPECT_EQ(Values(sheets.Match("a")), "1 2 3 4 5");
}

TEST(StyleSheetSet, KeepsOnlyWhatTheCascadeReads) {
    Sheets sheets("<p id=a class=x></p>");
    sheets.set.KeepOnly(CascadeReads);
    sheets.set.Add(
        "p { padding: 1px; width: var(--w) } "
        ".x { margin: 0; color: rgb(1,1,1); outline: 1px solid; border: 2px solid } "
        "#a { --Ink: red; all: unset; font: 12px serif; background: none; opacity: .5 } "
        "p { display: block; visibility: hidden; -webkit-text-fill-color: red; fill: red }",
        0, Origin::kAuthor);
    EXPECT_EQ(Values(sheets.Match("a")),
              "rgb(1,1,1) 2px solid red unset 12px serif none .5 block hidden red red");
}

}  // namespace
}  // namespace tintframe::css
