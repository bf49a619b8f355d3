// Specificity as Selectors 4 computes it (section 16), with Chromium's
// choices where the specification leaves room.
#include <gtest/gtest.h>

#include <string>

#include "legibility/css/selector_parser.h"
#include "legibility/css/tokenizer.h"
#include "text/code_page.h"

namespace tintframe::css {
namespace {

struct SpecificityCase {
    std::string selector;
    unsigned a, b, c;
};

void PrintTo(const SpecificityCase& c, std::ostream* os) {
    *os << c.selector;
}

// The specificity of each selector of a list, or "invalid".
std::string Specificities(const std::string& selector, const std::string& parent = "") {
    SelectorStore store;
    const Namespaces namespaces;
    std::uint32_t parentList = kNoList;
    const TokenList parentTokens = Tokenize(parent, ShiftJisCodePage());
    const SyntaxParser parentSyntax(parentTokens);
    if (!parent.empty()) {
        parentList = SelectorParser(parentSyntax, namespaces, store)
                         .ParseStyleRule(parentSyntax.All(), kNoList);
    }
    const TokenList tokens = Tokenize(selector, ShiftJisCodePage());
    const SyntaxParser syntax(tokens);
    const std::uint32_t list =
        SelectorParser(syntax, namespaces, store).ParseStyleRule(syntax.All(), parentList);
    if (list == kNoList) return "invalid";
    std::string out;
    for (const std::uint32_t complex : store.lists[list]) {
        const Specificity s = store.complexes[complex].specificity;
        if (!out.empty()) out += ' ';
        out += std::to_string(s >> 20) + "," + std::to_string(s >> 10 & 1023) + "," +
               std::to_string(s & 1023);
    }
    return out;
}

class SpecificityTable : public ::testing::TestWithParam<SpecificityCase> {};

TEST_P(SpecificityTable, CountsIdsClassesAndTypes) {
    const SpecificityCase& c = GetParam();
    EXPECT_EQ(Specificities(c.selector),
              std::to_string(c.a) + "," + std::to_string(c.b) + "," + std::to_string(c.c));
}

INSTANTIATE_TEST_SUITE_P(
    Selectors4, SpecificityTable,
    ::testing::Values(
        SpecificityCase{"*", 0, 0, 0}, SpecificityCase{"li", 0, 0, 1},
        SpecificityCase{"ul li", 0, 0, 2}, SpecificityCase{"ul ol+li", 0, 0, 3},
        SpecificityCase{"h1 + *[rel=up]", 0, 1, 1}, SpecificityCase{"ul ol li.red", 0, 1, 3},
        SpecificityCase{"li.red.level", 0, 2, 1}, SpecificityCase{"#x34y", 1, 0, 0},
        SpecificityCase{"#s12:not(FOO)", 1, 0, 1}, SpecificityCase{".foo :is(.bar, #baz)", 1, 1, 0},
        SpecificityCase{":where(#a, .b) p", 0, 0, 1}, SpecificityCase{"p:has(> #a, .b)", 1, 0, 1},
        SpecificityCase{"li:nth-child(2n+1 of .x, #y)", 1, 1, 1},
        SpecificityCase{"li:nth-child(odd)", 0, 1, 1}, SpecificityCase{"p::before", 0, 0, 2},
        SpecificityCase{"p:before", 0, 0, 2}, SpecificityCase{"a:hover:focus", 0, 2, 1},
        SpecificityCase{":-webkit-any(#a, p)", 0, 1, 0}, SpecificityCase{"& p", 0, 0, 1},
        SpecificityCase{":scope p", 0, 1, 1}, SpecificityCase{"*|* [a]", 0, 1, 0}));

TEST(Specificity, EachSelectorOfAListHasItsOwn) {
    EXPECT_EQ(Specificities("#a, .b, c, :is(#d, e)"), "1,0,0 0,1,0 0,0,1 1,0,0");
    EXPECT_EQ(Specificities("p, ::nonsense"), "invalid");
}

TEST(Specificity, NestedRulesCountTheParentAsIs) {
    // ".a, #b { p {} }" is ":is(.a, #b) p".
    EXPECT_EQ(Specificities("p", ".a, #b"), "1,0,1");
    EXPECT_EQ(Specificities("& > p, .c &", ".a, #b"), "1,0,1 1,1,0");
    EXPECT_EQ(Specificities("> p", "div"), "0,0,2");
}

TEST(Specificity, SaturatesInsteadOfCarrying) {
    std::string many;
    for (int i = 0; i < 1100; ++i) many += ".a";
    EXPECT_EQ(Specificities(many), "0,1023,0");
}

}  // namespace
}  // namespace tintframe::css
