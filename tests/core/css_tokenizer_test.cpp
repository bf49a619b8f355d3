#include "legibility/css/tokenizer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "shift_jis.h"
#include "shift_jis_encoder.h"
#include "text/code_page.h"

namespace tintframe::css {
namespace {

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Tokens in a short notation: ident(a) fn(url) @(media) #id(a) #(1)
// str(a) url(a) bad-str bad-url delim(!) int:1 num:1.5 pct:50 int:10px ws
// and the punctuation as written.
std::string Describe(const TokenList& list) {
    std::string out;
    for (const Token& token : list.tokens) {
        if (!out.empty()) out += ' ';
        const std::string value = sjis::Escaped(list.Value(token));
        switch (token.type) {
            case TokenType::kIdent: out += "ident(" + value + ")"; break;
            case TokenType::kFunction: out += "fn(" + value + ")"; break;
            case TokenType::kAtKeyword: out += "@(" + value + ")"; break;
            case TokenType::kHash: out += (token.flag ? "#id(" : "#(") + value + ")"; break;
            case TokenType::kString: out += "str(" + value + ")"; break;
            case TokenType::kBadString: out += "bad-str"; break;
            case TokenType::kUrl: out += "url(" + value + ")"; break;
            case TokenType::kBadUrl: out += "bad-url"; break;
            case TokenType::kDelim: out += std::string("delim(") + token.delim + ")"; break;
            case TokenType::kNumber:
                out += (token.flag ? "int:" : "num:") + Number(token.number);
                break;
            case TokenType::kPercentage: out += "pct:" + Number(token.number); break;
            case TokenType::kDimension:
                out += (token.flag ? "int:" : "num:") + Number(token.number) + value;
                break;
            case TokenType::kWhitespace: out += "ws"; break;
            case TokenType::kCdo: out += "<!--"; break;
            case TokenType::kCdc: out += "-->"; break;
            case TokenType::kColon: out += ":"; break;
            case TokenType::kSemicolon: out += ";"; break;
            case TokenType::kComma: out += ","; break;
            case TokenType::kOpenSquare: out += "["; break;
            case TokenType::kCloseSquare: out += "]"; break;
            case TokenType::kOpenParen: out += "("; break;
            case TokenType::kCloseParen: out += ")"; break;
            case TokenType::kOpenCurly: out += "{"; break;
            case TokenType::kCloseCurly: out += "}"; break;
        }
    }
    return out;
}

struct TokenCase {
    std::string what;
    std::string css;
    std::string tokens;
};

void PrintTo(const TokenCase& c, std::ostream* os) {
    *os << c.what << ": " << sjis::Escaped(c.css);
}

class TokenizerTable : public testing::TestWithParam<TokenCase> {};

TEST_P(TokenizerTable, ReadsTheTokensOfCssSyntax) {
    EXPECT_EQ(Describe(Tokenize(GetParam().css, ShiftJisCodePage())), GetParam().tokens);
}

INSTANTIATE_TEST_SUITE_P(
    Basics, TokenizerTable,
    testing::Values(
        TokenCase{"nothing", "", ""},
        TokenCase{"white space runs are one token", "a \t\n b", "ident(a) ws ident(b)"},
        TokenCase{"punctuation", ":;,[](){}", ": ; , [ ] ( ) { }"},
        TokenCase{"comments make no token", "a/* x */b/**/ /* y */c",
                  "ident(a) ident(b) ws ident(c)"},
        TokenCase{"an unclosed comment runs to the end", "a/* b", "ident(a)"},
        TokenCase{"a comment does not nest", "/* /* */a*/", "ident(a) delim(*) delim(/)"},
        TokenCase{"functions and idents", "rgb(1) -x --y -",
                  "fn(rgb) int:1 ) ws ident(-x) ws ident(--y) ws delim(-)"},
        TokenCase{"at-keywords", "@media @-x @-- @ @1",
                  "@(media) ws @(-x) ws @(--) ws delim(@) ws delim(@) int:1"},
        TokenCase{"hashes: an id only when a name follows", "#a #1 #-1 #- #",
                  "#id(a) ws #(1) ws #(-1) ws #(-) ws delim(#)"},
        TokenCase{"CDO and CDC", "<!-- --> <! -", "<!-- ws --> ws delim(<) delim(!) ws delim(-)"}));

INSTANTIATE_TEST_SUITE_P(
    Numbers, TokenizerTable,
    testing::Values(
        TokenCase{"integers and numbers", "12 +3 -4 1.5 .5 -.5 1.0",
                  "int:12 ws int:3 ws int:-4 ws num:1.5 ws num:0.5 ws num:-0.5 ws num:1"},
        TokenCase{"exponents", "1e3 2E-2 1e 1e+",
                  "num:1000 ws num:0.02 ws int:1e ws int:1e delim(+)"},
        TokenCase{"percentages and dimensions", "50% 10px 1.5EM 3n-2",
                  "pct:50 ws int:10px ws num:1.5EM ws int:3n-2"},
        TokenCase{"a sign starts a number only before a digit", "1-2 a-1 +a",
                  "int:1 int:-2 ws ident(a-1) ws delim(+) ident(a)"},
        TokenCase{"unicode ranges are nothing special", "U+0-7F", "ident(U) int:0 int:-7F"},
        TokenCase{"a unit can be escaped", "1\\70 x", "int:1px"}));

INSTANTIATE_TEST_SUITE_P(
    StringsAndUrls, TokenizerTable,
    testing::Values(
        TokenCase{"both quotes", "'a\"' \"b'\"", "str(a\") ws str(b')"},
        TokenCase{"escaped quote", "'a\\'b'", "str(a'b)"},
        TokenCase{"a newline ends a string badly", "\"a\nb\"", "bad-str ws ident(b) str()"},
        TokenCase{"an escaped newline is left out", "\"a\\\nb\" 'c\\\r\nd'", "str(ab) ws str(cd)"},
        TokenCase{"a string may end with the input", "'abc", "str(abc)"},
        TokenCase{"a backslash at the very end", "'a\\", "str(a)"},
        TokenCase{"url", "url(a.png) URL( b ) u\\rl(c)", "url(a.png) ws url(b) ws url(c)"},
        TokenCase{"a quoted url is a function", "url( \"a\" )", "fn(url) ws str(a) ws )"},
        TokenCase{"url with an escaped parenthesis", "url(a\\)b)", "url(a)b)"},
        TokenCase{"bad urls skip to their parenthesis", "url(a b) x url(a(b) y url(a'b)",
                  "bad-url ws ident(x) ws bad-url ws ident(y) ws bad-url"},
        TokenCase{"an unclosed url", "url(a", "url(a)"},
        TokenCase{"a bad url ending in a backslash", "url(a b\\", "bad-url"}));

INSTANTIATE_TEST_SUITE_P(
    Escapes, TokenizerTable,
    testing::Values(
        TokenCase{"hex escapes take one white space after them", "\\41 b \\41  b",
                  "ident(Ab) ws ident(A) ws ident(b)"},
        TokenCase{"an escaped space is part of the name", "a\\ b", "ident(a b)"},
        TokenCase{"a backslash before a newline is a delim", "\\\nx", "delim(\\) ws ident(x)"},
        TokenCase{"a backslash at the end is U+FFFD", "\\", "ident(\\fffd )"},
        TokenCase{"zero, surrogates and too large are U+FFFD", "\\0 \\D800 \\110000",
                  "ident(\\fffd \\fffd \\fffd )"},
        TokenCase{"an escaped digit can start a name", "\\31 23 -\\31", "ident(123) ws ident(-1)"},
        TokenCase{"a code point past ASCII stays escaped", "\\3042", "ident(\\3042 )"},
        TokenCase{"a backslash escaped", "a\\\\b", "ident(a\\\\b)"},
        TokenCase{"NUL is U+FFFD", std::string("a\0b", 3), "ident(a\\fffd b)"},
        TokenCase{"CR LF is one newline", "a\r\nb\rc\fd",
                  "ident(a) ws ident(b) ws ident(c) ws ident(d)"}));

// A lead byte and its trail byte are one non-ASCII code point: the trail
// byte 0x5C of ソ and 表 is never a backslash.
INSTANTIATE_TEST_SUITE_P(
    ShiftJis, TokenizerTable,
    testing::Values(
        TokenCase{"a trail backslash does not escape what follows", sjis::kSo + "41",
                  "ident(\\x83\\41)"},
        TokenCase{"a trail backslash does not escape a quote", "'" + sjis::kSo + "' x",
                  "str(\\x83\\) ws ident(x)"},
        TokenCase{"nor a parenthesis in a url", "url(" + sjis::kHyo + ".png) x",
                  "url(\\x95\\.png) ws ident(x)"},
        TokenCase{"hash of a double-byte name", "#" + sjis::kHyo, "#id(\\x95\\)"},
        TokenCase{"an escaped double-byte character is itself", "a\\" + sjis::kA, "ident(a\\x83A)"},
        TokenCase{"a half-width katakana byte is a name", "\xB1-x", "ident(\\xB1-x)"},
        TokenCase{"a lead byte before a quote stands alone", "\x83\"a\"", "ident(\\x83) str(a)"},
        TokenCase{"a trail letter is no letter of its own", sjis::kA + "(", "fn(\\x83A)"}));

TEST(Tokenizer, EachTokenKnowsWhereItIsWritten) {
    const TokenList list = Tokenize("a /* c */ url( x ) 'q'", ShiftJisCodePage());
    std::string where;
    for (const Token& token : list.tokens) {
        where += std::to_string(token.offset) + "+" + std::to_string(token.length) + " ";
    }
    EXPECT_EQ(where, "0+1 1+1 9+1 10+8 18+1 19+3 ");
    EXPECT_EQ(list.Text(list.tokens[3]), "url( x )");
}

// With an encoder, an escaped character the code page holds becomes its
// bytes, as a character reference in the page's text does.
TEST(Tokenizer, EscapesBecomeTheCodePagesBytesWhereItHasThem) {
    const test::ShiftJisTestEncoder encoder;
    const auto tokens = [&](const std::string& css) {
        return Describe(Tokenize(css, ShiftJisCodePage(), &encoder));
    };
    EXPECT_EQ(tokens("\\3042 x"), "ident(\\x82\\xA0x)");
    EXPECT_EQ(tokens("\\30BD\\30bd"), "ident(\\x83\\\\x83\\)");  // ソソ, trail bytes "\\"
    EXPECT_EQ(tokens("'\\3042'"), "str(\\x82\\xA0)");
    EXPECT_EQ(tokens("\\20AC"), "ident(\\20ac )");  // € is not in code page 932
    EXPECT_EQ(tokens("\\5C"), "ident(\\\\)");       // a backslash stays escaped
}

TEST(Tokenizer, NoTokenRunsPastTheInput) {
    for (const std::string css : {"url(a b\\", "'\\", "a\\", "#\\", "1\\", "url(\\", "@\\"}) {
        const TokenList list = Tokenize(css, ShiftJisCodePage());
        for (const Token& token : list.tokens) {
            EXPECT_LE(token.offset + token.length, css.size()) << css;
        }
    }
}

}  // namespace
}  // namespace tintframe::css
