#include "legibility/text_colours.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "shift_jis.h"
#include "test_page/default_body.h"

namespace tintframe {
namespace {

struct HtmlCase {
    std::string what;
    std::string html;
    std::vector<std::uint32_t> colours;  // 0xRRGGBB, in order
};

void PrintTo(const HtmlCase& c, std::ostream* os) {
    *os << c.what << ": " << sjis::Escaped(c.html);
}

std::vector<std::uint32_t> Colours(const std::string& html) {
    std::vector<std::uint32_t> packed;
    for (const Rgb colour : TextColours(html, ShiftJisCodePage())) packed.push_back(Packed(colour));
    return packed;
}

class TextColoursTable : public testing::TestWithParam<HtmlCase> {};

TEST_P(TextColoursTable, ListsTheColoursTextIsShownIn) {
    EXPECT_EQ(Colours(GetParam().html), GetParam().colours);
}

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;

INSTANTIATE_TEST_SUITE_P(
    FontAndDefault, TextColoursTable,
    testing::Values(
        HtmlCase{"nothing", "", {}}, HtmlCase{"plain text is black", "Hello", {kBlack}},
        HtmlCase{"spaces, breaks and no-break spaces show no text", " \r\n\t<BR>&nbsp;<P>", {}},
        HtmlCase{"quoted", "<FONT COLOR=\"#00FF00\">a</FONT>b", {0x00FF00, kBlack}},
        HtmlCase{"single quotes", "x<FONT COLOR='blue'>a</FONT>", {kBlack, kBlue}},
        HtmlCase{"unquoted, without #", "<font color=ff8000>a</font>", {0xFF8000}},
        HtmlCase{"unquoted up to >", "<FONT COLOR=#FF0000>a", {kRed}},
        HtmlCase{"#RGB", "<FONT COLOR=#0f0>a", {0x00FF00}},
        HtmlCase{"any case", "<FoNt CoLoR=NAVY>a</fOnT>", {0x000080}},
        HtmlCase{"the innermost colour",
                 "<FONT COLOR=red>a<FONT COLOR=blue>b</FONT>c</FONT>d",
                 {kRed, kBlue, kBlack}},
        HtmlCase{"a colour around no letters",
                 "<FONT COLOR=red><FONT COLOR=blue>b</FONT></FONT>",
                 {kRed, kBlue}},
        HtmlCase{"a colour on a space", "a<FONT COLOR=red> </FONT>", {kBlack, kRed}},
        HtmlCase{"the default body's nesting",
                 "<FONT SIZE=3><FONT COLOR=red>a</FONT></FONT>b",
                 {kRed, kBlack}},
        HtmlCase{"a plain FONT inside",
                 "<FONT COLOR=red><FONT SIZE=3>a</FONT>b</FONT>c",
                 {kRed, kBlack}},
        HtmlCase{
            "an end tag closes what is inside", "<FONT COLOR=red><B>a</FONT>b", {kRed, kBlack}},
        HtmlCase{"an end tag with nothing to close", "<FONT COLOR=red>a</SPAN>b", {kRed}},
        HtmlCase{
            "void elements hold nothing", "<FONT COLOR=red><BR STYLE=\"color:blue\">a", {kRed}},
        HtmlCase{"first duplicate attribute", "<FONT COLOR=red COLOR=blue>a", {kRed}},
        HtmlCase{"each colour once, first appearance first",
                 "<FONT COLOR=red>a</FONT><FONT COLOR=#FF0000>b</FONT><FONT COLOR=blue>c</FONT>"
                 "<FONT COLOR=RED>d",
                 {kRed, kBlue}},
        HtmlCase{"black written and black by default",
                 "<FONT COLOR=red>a</FONT>b<FONT COLOR=black>c",
                 {kRed, kBlack}},
        HtmlCase{"< that begins no tag", "1 < 2", {kBlack}},
        HtmlCase{"a tag cut off by the end", "a<FONT COLOR=red", {kBlack}},
        HtmlCase{"an empty COLOR says nothing", "<FONT COLOR=\"\">a", {kBlack}}));

INSTANTIATE_TEST_SUITE_P(
    Body, TextColoursTable,
    testing::Values(
        HtmlCase{"TEXT is the default", "<BODY TEXT=white>a", {0xFFFFFF}},
        HtmlCase{"even for text before it", "a<BODY TEXT=\"#808080\">", {0x808080}},
        HtmlCase{"where its text first shows",
                 "<FONT COLOR=blue>a</FONT>b<FONT COLOR=red>c</FONT><BODY TEXT=red>",
                 {kBlue, kRed}},
        HtmlCase{"the first BODY's TEXT", "<BODY TEXT=red><BODY TEXT=blue>a", {kRed}},
        HtmlCase{"an empty first TEXT leaves black", "<BODY TEXT=\"\"><BODY TEXT=blue>a", {kBlack}},
        HtmlCase{"an unreadable TEXT hides the default text",
                 "<BODY TEXT=reddish>a<FONT COLOR=red>b",
                 {kRed}},
        HtmlCase{
            "counted where set", "<FONT COLOR=red>a</FONT><BODY TEXT=white>", {kRed, 0xFFFFFF}},
        HtmlCase{"black only where text shows it", "<FONT COLOR=red>a</FONT>", {kRed}},
        HtmlCase{"a style color on BODY wins", "<BODY TEXT=red STYLE=\"color: blue\">a", {kBlue}},
        HtmlCase{"BGCOLOR is no text colour", "<BODY BGCOLOR=navy>a", {kBlack}}));

INSTANTIATE_TEST_SUITE_P(
    Style, TextColoursTable,
    testing::Values(
        HtmlCase{"color:", "<SPAN STYLE=\"color: red\">a</SPAN>b", {kRed, kBlack}},
        HtmlCase{"hex and ;", "<P style=\"color:#00f;\">a", {kBlue}},
        HtmlCase{"rgb()", "<DIV STYLE=\"COLOR:RGB(0,128,0)\">a", {0x008000}},
        HtmlCase{"percentages", "<B style='color: rgb(50%, 50%, 50%)'>a", {0x808080}},
        HtmlCase{"style wins over COLOR", "<FONT COLOR=red STYLE=\"color:blue\">a", {kBlue}},
        HtmlCase{"the last declaration", "<SPAN STYLE=\"color:red;color:blue\">a", {kBlue}},
        HtmlCase{"!important first", "<SPAN STYLE=\"color:red !important; color:blue\">a", {kRed}},
        HtmlCase{"inherit keeps the colour around",
                 "<FONT COLOR=red><SPAN STYLE=\"color: inherit\">a",
                 {kRed}},
        HtmlCase{
            "comments in CSS", "<SPAN STYLE=\"/* color: red */ color: /* x */ blue\">a", {kBlue}},
        HtmlCase{"a ; inside a string",
                 "<SPAN STYLE=\"font-family: 'a;color:red'; color: blue\">a",
                 {kBlue}},
        HtmlCase{"background-color", "<SPAN STYLE=\"background-color:red\">a</SPAN>", {kBlack}},
        HtmlCase{"border-color and background",
                 "<SPAN STYLE=\"border-color:red; background: blue\">a",
                 {kBlack}},
        HtmlCase{"another property ending in color", "<SPAN STYLE=\"x-color:red\">a", {kBlack}}));

INSTANTIATE_TEST_SUITE_P(
    NotTextColours, TextColoursTable,
    testing::Values(
        HtmlCase{"BGCOLOR", "<TABLE BGCOLOR=red><TR><TD BGCOLOR=blue>a", {kBlack}},
        HtmlCase{"a comment", "<!-- <FONT COLOR=red>a</FONT> -->b", {kBlack}},
        HtmlCase{"a comment with -- inside", "<!-- a -- b <FONT COLOR=red>x -->y", {kBlack}},
        HtmlCase{"<!--> ends at once", "<!--><FONT COLOR=red>a", {kRed}},
        HtmlCase{"a comment never closed", "a<!-- <FONT COLOR=red>b", {kBlack}},
        HtmlCase{"<!DOCTYPE>", "<!DOCTYPE html><FONT COLOR=red>a", {kRed}},
        HtmlCase{"FACE=red", "<FONT FACE=red>a", {kBlack}},
        HtmlCase{"ALT and TITLE", "<IMG ALT=\"#FF0000\" TITLE=\"color:red\">", {}},
        HtmlCase{"colours in the text", "color: red; #FF0000 &lt;FONT COLOR=red&gt;", {kBlack}},
        HtmlCase{"a script", "<SCRIPT>document.write('<FONT COLOR=red>a</FONT>')</SCRIPT>", {}},
        HtmlCase{"a style sheet", "<STYLE>p { color: red }</STYLE>", {}},
        HtmlCase{"after the script", "<script>x</SCRIPT ><font color=red>a", {kRed}},
        HtmlCase{"markup in a quoted value", "<IMG ALT=\"<FONT COLOR=red>x\">y", {kBlack}},
        HtmlCase{"XMP shows its content as text", "<XMP><FONT COLOR=red></XMP>", {kBlack}},
        HtmlCase{"a title shows none", "<TITLE>a</TITLE>", {}}));

INSTANTIATE_TEST_SUITE_P(
    Unreadable, TextColoursTable,
    testing::Values(HtmlCase{"unknown name", "<FONT COLOR=reddish>a</FONT>b", {kBlack}},
                    HtmlCase{"malformed hex", "<FONT COLOR=\"#FF00\">a", {}},
                    HtmlCase{"hsl()", "<SPAN STYLE=\"color: hsl(0,100%,50%)\">a", {}},
                    HtmlCase{"unknown CSS word", "<SPAN STYLE=\"color: foo\">a</SPAN>b", {kBlack}},
                    HtmlCase{"translucent", "<SPAN STYLE=\"color: rgba(0,0,0,0.5)\">a", {}},
                    HtmlCase{"a link's own colours", "<A HREF=\"x.htm\">a</A>", {}},
                    HtmlCase{"a link in a FONT", "<FONT COLOR=red><A HREF=x>a</A>b</FONT>", {kRed}},
                    HtmlCase{
                        "a link with a style", "<A HREF=x STYLE=\"color:green\">a", {0x008000}},
                    HtmlCase{"an anchor without HREF", "<A NAME=red>a</A>", {kBlack}}));

INSTANTIATE_TEST_SUITE_P(
    ShiftJis, TextColoursTable,
    testing::Values(
        HtmlCase{"text around markup",
                 sjis::kHyo + "<FONT COLOR=red>" + sjis::kSo + "</FONT>",
                 {kBlack, kRed}},
        HtmlCase{"a trail byte like a letter", "<FONT COLOR=red>" + sjis::kA + "</FONT>", {kRed}},
        // ソ ends in "\": read byte by byte it would escape the ";".
        HtmlCase{"trail byte \\ before ;",
                 "<SPAN STYLE=\"font-family:" + sjis::kSo + ";color:red\">a",
                 {kRed}},
        HtmlCase{"trail byte \\ before a closing quote",
                 "<SPAN STYLE=\"font-family:'" + sjis::kSo + "';color:blue\">a",
                 {kBlue}},
        HtmlCase{"a lead byte before <", "\x95<FONT COLOR=red>a", {kBlack, kRed}},
        HtmlCase{"a lead byte before ;", "<SPAN STYLE=\"font-family:\x95;color:red\">a", {kRed}}));

TEST(TextColours, DefaultBodyShowsBlackThenItsThreeHundredFifteenColours) {
    std::string html;
    for (const std::string& line : DefaultPageBody()) html += line + "\r\n";
    const std::vector<std::uint32_t> colours = Colours(html);
    ASSERT_EQ(colours.size(), 315u);
    EXPECT_EQ(colours[0], kBlack);     // the heading
    EXPECT_EQ(colours[1], 0xFFFFFFu);  // the first cell of the first row
    EXPECT_EQ(colours[2], 0xFFF2F2u);
}

}  // namespace
}  // namespace tintframe
