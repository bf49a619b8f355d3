// Style sheets and style attributes read into rules and declarations: what
// CSS Syntax 3 keeps, each value as CSS text and where it is written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "css_test_page.h"
#include "legibility/css/declaration_builder.h"
#include "legibility/css/style_sheet.h"
#include "legibility/css/syntax_parser.h"
#include "legibility/css/tokenizer.h"
#include "shift_jis.h"
#include "shift_jis_encoder.h"
#include "text/code_page.h"

namespace tintframe::css {
namespace {

std::string Describe(const Declaration& d) {
    return d.name + "=" + d.value + (d.important ? "!" : "") + "@" + std::to_string(d.valueOffset) +
           "+" + std::to_string(d.valueLength);
}

// The rules of a sheet as the style sheet set reads them, in a short
// notation: "prelude{declaration rule ...}", "@name prelude{...}" or
// "@name prelude;", a declaration as "name=value[!]@offset+length".
class SheetDescriber {
public:
    explicit SheetDescriber(std::string_view css)
        : tokens_(Tokenize(css, ShiftJisCodePage())), syntax_(tokens_) {}

    std::string Describe() { return Rules(syntax_.RuleList(syntax_.All(), true), false); }

private:
    std::string Text(TokenRange range) const {
        const std::size_t begin = syntax_.SkipWhitespace(range.begin, range.end);
        std::size_t end = range.end;
        while (end > begin && tokens_[end - 1].type == TokenType::kWhitespace) --end;
        if (begin >= end) return "";
        const std::size_t from = tokens_[begin].offset;
        return std::string(
            tokens_.source.substr(from, tokens_[end - 1].offset + tokens_[end - 1].length - from));
    }

    std::string Rule(const RuleSyntax& rule, bool nested) {
        std::string out;
        if (rule.atRule) {
            out += '@';
            out += tokens_.Value(tokens_[rule.nameToken]);
            const std::string prelude = Text(rule.prelude);
            if (!prelude.empty()) out += " " + prelude;
            if (!rule.hasBlock) return out + ";";
            // At the top a group rule holds rules; inside a style rule it
            // holds what a style rule's block does.
            return out + "{" +
                   (nested ? Block(rule.block)
                           : Rules(syntax_.RuleList(rule.block, false), false)) +
                   "}";
        }
        return Text(rule.prelude) + "{" + Block(rule.block) + "}";
    }

    std::string Rules(const std::vector<RuleSyntax>& rules, bool nested) {
        std::string out;
        for (const RuleSyntax& rule : rules) {
            if (!out.empty()) out += ' ';
            out += Rule(rule, nested);
        }
        return out;
    }

    std::string Block(TokenRange block) {
        std::string out;
        for (const BlockItem& item : syntax_.BlockContents(block)) {
            if (!out.empty()) out += ' ';
            out += item.isDeclaration ? css::Describe(MakeDeclaration(tokens_, item.declaration, 0,
                                                                      ShiftJisCodePage()))
                                      : Rule(item.rule, true);
        }
        return out;
    }

    TokenList tokens_;
    SyntaxParser syntax_;
};

struct SheetCase {
    std::string what;
    std::string css;
    std::string rules;
};

void PrintTo(const SheetCase& c, std::ostream* os) {
    *os << c.what << ": " << sjis::Escaped(c.css);
}

class SheetTable : public ::testing::TestWithParam<SheetCase> {};

TEST_P(SheetTable, ReadsRulesAndDeclarations) {
    EXPECT_EQ(sjis::Escaped(SheetDescriber(GetParam().css).Describe()), GetParam().rules);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, SheetTable,
    ::testing::Values(
        SheetCase{"a rule", "a{color:red}", "a{color=red@8+3}"},
        SheetCase{"white space and a last semicolon", "a , b { color : red ; }",
                  "a , b{color=red@16+3}"},
        SheetCase{"at-rules with and without blocks", "@import 'x';@media screen{a{x:y}}",
                  "@import 'x'; @media screen{a{x=y@30+1}}"},
        SheetCase{"nested rules between declarations", "a{x:1;b{y:2}z:3}",
                  "a{x=1@4+1 b{y=2@10+1} z=3@14+1}"},
        SheetCase{"a group rule inside a style rule holds declarations", "a{@media print{x:1}}",
                  "a{@media print{x=1@17+1}}"},
        SheetCase{"what starts like a declaration may be a rule", "a{b:hover{x:1}}",
                  "a{b:hover{x=1@12+1}}"},
        SheetCase{"a rule at the top may not look like a custom property", "--x:y{a:b} c{d:e}",
                  "c{d=e@15+1}"},
        SheetCase{"a custom property takes blocks anywhere", "a{--x:y{b:c} d:e;f:g}",
                  "a{--x=y{b:c} d:e@6+10 f=g@19+1}"},
        SheetCase{"what fails as one and looks like one is skipped to its semicolon",
                  "a{--x:) {b:c} f:g;h:i}", "a{h=i@20+1}"},
        SheetCase{"a nested rule stops at a semicolon", "a{b c;d:e}", "a{d=e@8+1}"},
        SheetCase{"a stray closing brace at the top begins a prelude", "}a{x:1}", "}a{x=1@5+1}"},
        SheetCase{"a closing bracket inside parentheses does not close the block", "a{x:(}) ;y:2}",
                  "a{y=2@11+1}"},
        SheetCase{"the end closes what is open", "@media x{a{b:c", "@media x{a{b=c@13+1}}"},
        SheetCase{"HTML comment marks only at the top", "<!--a{x:1}-->@media y{<!--b{x:2}}",
                  "a{x=1@8+1} @media y{<!--b{x=2@30+1}}"}));

INSTANTIATE_TEST_SUITE_P(
    Declarations, SheetTable,
    ::testing::Values(
        SheetCase{"importance", "a{x:1!important;y:2 ! IMPORTANT ;z:3!/**/important}",
                  "a{x=1!@4+1 y=2!@18+1 z=3!@35+1}"},
        SheetCase{"importance alone leaves no value", "a{x:!important;--y:!important}",
                  "a{--y=!@19+0}"},
        SheetCase{"names are lower-cased, a custom property's are not", "a{COLOR:x;--Main:y}",
                  "a{color=x@8+1 --Main=y@17+1}"},
        SheetCase{"comments go, a space where tokens would run together",
                  "a{x:/*c*/1px/*d*/solid/*e*/ red/**/}", "a{x=1px solid red@9+22}"},
        SheetCase{"white space runs become one space", "a{x:1px\n\t solid}", "a{x=1px solid@4+11}"},
        SheetCase{"a custom property is kept as written", "a{--x: a /* c */  b ;}",
                  "a{--x=a /* c */  b@7+12}"},
        SheetCase{"a custom property may be empty", "a{--x:;--y: }", "a{--x=@6+0 --y=@12+0}"},
        SheetCase{"escapes in names are resolved", "a{x:r\\65 d \\31 a a\\.b}",
                  "a{x=red \\31 a a\\.b@4+17}"},
        SheetCase{"a unit written with escapes", "a{x:1\\70 x 1\\65 3}", "a{x=1px 1\\65 3@4+13}"},
        SheetCase{"strings and urls as written", "a{x:'\\61' url(\\62)}",
                  "a{x='\\61' url(\\62)@4+14}"},
        SheetCase{"an empty value is no declaration", "a{x:;y: ;z:1}", "a{z=1@11+1}"},
        SheetCase{"bad strings, bad urls and closing brackets spoil it",
                  "a{w:\"x\n;x:url(a b);y:1);z:2}", "a{z=2@26+1}"},
        SheetCase{"a {} block only as a whole value; what is not a declaration may be a rule",
                  "a{x:{1};y:{1}2;--z:a{b}c}", "a{x={1}@4+3 y:{} --z=a{b}c@19+5}"},
        SheetCase{"offsets count bytes, CR LF as two", "a{\r\nx:\r\n1}", "a{x=1@8+1}"}));

INSTANTIATE_TEST_SUITE_P(
    ShiftJis, SheetTable,
    ::testing::Values(SheetCase{"a double-byte name with a trail backslash",
                                "a{font-family:" + sjis::kSo + "}", "a{font-family=\\x83\\@14+2}"},
                      SheetCase{"inside a string", "a{content:\"" + sjis::kHyo + "\";x:1}",
                                "a{content=\"\\x95\\\"@10+4 x=1@17+1}"},
                      SheetCase{"a selector of double-byte characters", "." + sjis::kSo + "{x:1}",
                                ".\\x83\\{x=1@6+1}"}));

// The style attribute table, which headless Chromium also answers.
constexpr std::string_view kStyleAttributes =
#include "css_style_attribute_cases.inc"
    ;

TEST(StyleAttributeTable, KeepsTheDeclarationsChromiumKeeps) {
    int checked = 0;
    for (const testing::TableCase& c : testing::ReadTable(kStyleAttributes)) {
        std::string style;
        std::string expected;
        for (const std::string& line : c.lines) {
            if (line.starts_with("=== ")) {
                expected = line.substr(4);
            } else {
                style += (style.empty() ? "" : "\n") + line;
            }
        }
        std::string kept;
        for (const Declaration& d : ParseStyleAttribute(style, 0, ShiftJisCodePage())) {
            if (!kept.empty()) kept += ' ';
            kept += d.name + (d.important ? "!" : "");
        }
        EXPECT_EQ(kept, expected) << c.what;
        ++checked;
    }
    EXPECT_GT(checked, 5);  // the table was read
}

TEST(StyleAttributes, OffsetsCountFromTheAttributesPlaceInThePage) {
    const std::vector<Declaration> declarations =
        ParseStyleAttribute("color: red; --x: 1 2 ; width:1px !important", 500, ShiftJisCodePage());
    ASSERT_EQ(declarations.size(), 3u);
    EXPECT_EQ(Describe(declarations[0]), "color=red@507+3");
    EXPECT_EQ(Describe(declarations[1]), "--x=1 2@517+3");
    EXPECT_EQ(Describe(declarations[2]), "width=1px!@529+3");
}

TEST(StyleAttributes, EscapesResolveToTheCodePagesBytes) {
    const test::ShiftJisTestEncoder encoder;
    const std::vector<Declaration> declarations =
        ParseStyleAttribute("font-family: \\30BD\\30A2, \\20AC", 0, ShiftJisCodePage(), &encoder);
    ASSERT_EQ(declarations.size(), 1u);
    EXPECT_EQ(sjis::Escaped(declarations[0].value), "\\x83\\\\x83A, \\20ac ");
}

TEST(StyleSheets, OffsetsCountFromTheSheetsPlaceInThePage) {
    const html::Document page = testing::BuildPage("<p id=a></p>", "", false);
    StyleSheetSet sheets(page, ShiftJisCodePage(), MediaContext{});
    sheets.Add("p { color: red }", 1000, Origin::kAuthor);
    std::vector<MatchedDeclaration> matched;
    sheets.Match(testing::ElementById(page, "a"), LinkState::kUnvisited, matched);
    ASSERT_EQ(matched.size(), 1u);
    EXPECT_EQ(Describe(*matched[0].declaration), "color=red@1011+3");
}

// Nesting far past any real sheet is cut off rather than run out of stack.
TEST(StyleSheets, ReadDeepNestingWithoutRunningOutOfStack) {
    const html::Document page = testing::BuildPage("<p id=a></p>", "", false);
    StyleSheetSet sheets(page, ShiftJisCodePage(), MediaContext{});
    const auto repeat = [](std::string_view text, int times) {
        std::string out;
        for (int i = 0; i < times; ++i) out += text;
        return out;
    };
    const int deep = 50000;
    sheets.Add(repeat("p{", deep), 0, Origin::kAuthor);
    sheets.Add(repeat("@media all{", deep), 0, Origin::kAuthor);
    sheets.Add(repeat(":is(", deep) + "p{x:1}", 0, Origin::kAuthor);
    sheets.Add("@media " + repeat("(", deep) + "{p{x:2}}", 0, Origin::kAuthor);
    sheets.Add("@media (width: " + repeat("calc(", deep) + "{p{x:3}}", 0, Origin::kAuthor);
    sheets.Add("@supports " + repeat("(", deep) + "{p{x:4}}", 0, Origin::kAuthor);
    sheets.Add("@layer " + repeat("a.", deep) + "a{p{x:5}}", 0, Origin::kAuthor);
    sheets.Add("p:has(" + repeat(":is(", deep) + "a)) {x:6}", 0, Origin::kAuthor);
    std::vector<MatchedDeclaration> matched;
    sheets.Match(testing::ElementById(page, "a"), LinkState::kUnvisited, matched);
    std::string values;
    for (const MatchedDeclaration& m : matched) values += m.declaration->value;
    EXPECT_EQ(values, "5");
}

TEST(StyleSheets, NoteAnImportThatCannotBeRead) {
    const html::Document page = testing::BuildPage("", "", false);
    StyleSheetSet sheets(page, ShiftJisCodePage(), MediaContext{});
    EXPECT_TRUE(sheets.Add("@charset 'x'; @import url(a.css); p{}", 0, Origin::kAuthor).hasImport);
    EXPECT_TRUE(
        sheets.Add("@layer a; @import 'b.css' layer(a) screen;", 0, Origin::kAuthor).hasImport);
    // After a rule an @import is ignored, as is one without a place to read.
    EXPECT_FALSE(sheets.Add("p{} @import url(a.css);", 0, Origin::kAuthor).hasImport);
    EXPECT_FALSE(sheets.Add("@import;", 0, Origin::kAuthor).hasImport);
    EXPECT_FALSE(sheets.Add("@media all { @import url(a.css); }", 0, Origin::kAuthor).hasImport);
}

}  // namespace
}  // namespace tintframe::css
