// What text the page draws in which colour over what, read by the whole
// engine from the page the program writes around a fragment. Every expected
// run was read from headless Chromium: getComputedStyle of each drawn text's
// element and its ancestors on the same page (the colour the text is filled
// with, the backgrounds behind it), screenshots where that cannot tell
// (content-visibility, a closed details, SVG definitions) and a link to the
// page itself for the visited state.
#include "legibility/page_walk/page_colours.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "shift_jis.h"
#include "shift_jis_encoder.h"
#include "test_page/default_body.h"
#include "text/ansi_encoder.h"

namespace tintframe {
namespace {

struct PageCase {
    std::string what;
    std::string html;
    // "RRGGBBAA backing [BACKING COLOUR] [large] | sample"
    std::vector<std::string> runs;
};

void PrintTo(const PageCase& c, std::ostream* os) {
    *os << c.what << ": " << sjis::Escaped(c.html);
}

std::string Hex(Rgba c) {
    char text[9];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", c.red, c.green, c.blue, c.alpha);
    return text;
}

std::string Describe(const TextRun& run) {
    std::string text = Hex(run.colour);
    switch (run.backing.kind) {
        case Backing::Kind::kImage: text += " image"; break;
        case Backing::Kind::kOpaque: text += " opaque " + Hex(run.backing.colour); break;
        case Backing::Kind::kTranslucentOverImage:
            text += " translucent " + Hex(run.backing.colour);
            break;
        case Backing::Kind::kUnmeasured: text += " unmeasured"; break;
    }
    if (run.large) text += " large";
    return text + " | " + run.sample;
}

PageColours Read(const std::string& html) {
    return ReadPageColours(html, ShiftJisCodePage(), SystemAnsiEncoder());
}

// The table's samples in Shift-JIS whatever the system's code page, so the
// markers' characters it cannot hold read as the same references everywhere.
std::vector<std::string> Runs(const std::string& html) {
    const test::ShiftJisTestEncoder encoder;
    std::vector<std::string> runs;
    for (const TextRun& run : ReadPageColours(html, ShiftJisCodePage(), encoder).runs) {
        runs.push_back(Describe(run));
    }
    return runs;
}

class PageColoursTable : public testing::TestWithParam<PageCase> {};

TEST_P(PageColoursTable, DrawsTextAsChromium) {
    EXPECT_EQ(Runs(GetParam().html), GetParam().runs);
}

INSTANTIATE_TEST_SUITE_P(
    Cascade, PageColoursTable,
    testing::Values(
        // The div is put before the table it was written in, and so is its
        // sheet: the table's own sheet comes later and wins.
        // Descendant rules as the walk goes down, back up several levels
        // and into the next branch: each text sees its own ancestors only.
        PageCase{"descendant rules across branches",
                 "<style>.a span{color:red} .b span{color:blue} .b i{color:green}</style>"
                 "<div class=a><p><span>1</span></p></div><div class=b><p><b><span>2</span>"
                 "</b></p><i>3</i></div><p><span>4</span></p><a href=x class=a><span>5</span></a>",
                 {"FF0000FF image | 15", "0000FFFF image | 2", "008000FF image | 3",
                  "000000FF image | 4"}},
        PageCase{"style sheets in tree order, not the order they were written",
                 "<table><style>p{color:red}</style><div><style>p{color:blue}</style>"
                 "</div></table><p>t",
                 {"FF0000FF image | t"}},
        PageCase{"specificity: id over class over type",
                 "<style>#i{color:red} .c{color:blue} p{color:green}</style><p id=i "
                 "class=c>id</p><p class=c>class</p><p>type</p>",
                 {"FF0000FF image | id", "0000FFFF image | class", "008000FF image | type"}},
        PageCase{"later rule of equal specificity wins",
                 "<style>.a{color:red} .b{color:blue}</style><p class='b a'>x</p>",
                 {"0000FFFF image | x"}},
        PageCase{"the style attribute beats any rule",
                 "<style>#i#i{color:red}</style><p id=i style='color:blue'>x</p>",
                 {"0000FFFF image | x"}},
        PageCase{"important beats the style attribute",
                 "<style>p{color:red!important}</style><p style='color:blue'>x</p>",
                 {"FF0000FF image | x"}},
        PageCase{"important in the style attribute beats important rules",
                 "<style>#i{color:red!important}</style><p id=i style='color:blue!important'>x</p>",
                 {"0000FFFF image | x"}},
        PageCase{"unlayered beats layered",
                 "<style>@layer base{#i{color:red}} p{color:blue}</style><p id=i>x</p>",
                 {"0000FFFF image | x"}},
        PageCase{"later layer beats earlier",
                 "<style>@layer a,b; @layer b{p{color:blue}} @layer a{#i{color:red}}</style><p "
                 "id=i>x</p>",
                 {"0000FFFF image | x"}},
        PageCase{"important in an earlier layer wins",
                 "<style>@layer a,b; @layer a{p{color:green!important}} @layer "
                 "b{p{color:red!important}} p{color:blue!important}</style><p>x</p>",
                 {"008000FF image | x"}},
        PageCase{"author rules beat presentational hints",
                 "<style>font{color:blue}</style><font color=red>x</font>",
                 {"0000FFFF image | x"}},
        PageCase{"hints beat the browser's sheet",
                 "<a href=x><font color=red>in</font>link</a>",
                 {"FF0000FF image | in", "0000EEFF image | link", "551A8BFF image | link"}},
        PageCase{"an invalid value leaves the earlier one",
                 "<p style='color:red;color:bogus'>x</p><p style='color:blue;color:rgb(1,2)'>y</p>",
                 {"FF0000FF image | x", "0000FFFF image | y"}},
        PageCase{"inherit, initial and unset",
                 "<div style='color:red'><p style='color:inherit'>inh</p><p "
                 "style='color:initial'>ini</p><p style='color:unset'>uns</p></div>",
                 {"FF0000FF image | inhuns", "000000FF image | ini"}},
        PageCase{"revert goes back to the browser's sheet",
                 "<style>a{color:green}</style><a href=x style='color:revert'>link</a><font "
                 "color=red style='color:revert'>f</font>",
                 {"0000EEFF image | link", "551A8BFF image | link", "000000FF image | f"}},
        PageCase{"revert-layer goes back one layer",
                 "<style>@layer a{p{color:green}} @layer b{p{color:red}} p{color:blue}</style><p "
                 "style='color:revert-layer'>s</p><style>@layer "
                 "b{.q{color:revert-layer}}</style><p class=q>q</p>",
                 {"0000FFFF image | sq"}},
        PageCase{"currentColor is the inherited colour",
                 "<div style='color:teal'><p style='color:currentcolor'>x</p><p "
                 "style='background:currentColor;color:white'>y</p></div>",
                 {"008080FF image | x", "FFFFFFFF opaque FFFFFFFF | y"}},
        PageCase{"var() with fallbacks",
                 "<style>:root{--main:#c00;--pad:1px}</style><p style='color:var(--main)'>a</p><p "
                 "style='color:var(--none,navy)'>b</p><p style='color:var(--pad,green)'>c</p>",
                 {"CC0000FF image | a", "000080FF image | b", "000000FF image | c"}},
        PageCase{"var() cycles are invalid",
                 "<div style='color:green'><p "
                 "style='--a:var(--b,red);--b:var(--a,blue);color:var(--a,olive)'>a</p><p "
                 "style='--s:var(--s);color:var(--s)'>b</p></div>",
                 {"808000FF image | a", "008000FF image | b"}},
        PageCase{"custom properties inherit",
                 "<div style='--c:purple'><p><span style='color:var(--c)'>x</span></p></div>",
                 {"800080FF image | x"}},
        PageCase{"all: unset",
                 "<div style='color:red'><p style='all:unset'>x</p></div><font color=blue "
                 "style='all:initial'>y</font>",
                 {"FF0000FF image | x", "000000FF image | y"}},
        PageCase{"the hashless colour quirk",
                 "<p style='color:ff0000'>a</p><p "
                 "style='color:#00f;color:123'>b</p><style>i{color:00ff00}</style><i>c</i>",
                 {"FF0000FF image | a", "000123FF image | b", "00FF00FF image | c"}},
        PageCase{
            "media queries",
            "<style>@media (min-width:2000px){p{color:red}} @media screen{p{color:blue}} @media "
            "print{p{color:green}}</style><p>x</p><style media=print>p{color:lime}</style>",
            {"0000FFFF image | x"}},
        PageCase{"-webkit-text-fill-color paints the text",
                 "<p style='color:red;-webkit-text-fill-color:blue'>a<span "
                 "style='color:green'>b</span></p><p "
                 "style='-webkit-text-fill-color:navy;color:red'><span "
                 "style='-webkit-text-fill-color:currentcolor'>c</span></p>",
                 {"0000FFFF image | ab", "FF0000FF image | c"}}));

// Elements that match the same rules take their values from their own
// parents, however many came before them under other parents.
INSTANTIATE_TEST_SUITE_P(
    SameRulesUnderOtherParents, PageColoursTable,
    testing::Values(
        PageCase{"inherited colour",
                 "<style>.c{font-weight:bold}</style><div style='color:red'><p class=c>a</p><p "
                 "class=c>b</p></div><div style='color:blue'><p class=c>c</p></div><div "
                 "style='color:red'><p class=c>d</p></div>",
                 {"FF0000FF image | abd", "0000FFFF image | c"}},
        PageCase{"custom properties",
                 "<style>.a{--x:red}.b{--x:blue}.v{color:var(--x)}</style><div class=a><p "
                 "class=v>a</p></div><div class=b><p class=v>b</p></div><div class=a><p "
                 "class=v>c</p></div>",
                 {"FF0000FF image | ac", "0000FFFF image | b"}},
        PageCase{"a size relative to the parent's",
                 "<style>.s{font-size:150%}</style><div style='font-size:10px'><span "
                 "class=s>a</span></div><div style='font-size:20px'><span class=s>b</span></div>",
                 {"000000FF image | a", "000000FF image large | b"}}));

INSTANTIATE_TEST_SUITE_P(
    StyleSheets, PageColoursTable,
    testing::Values(
        PageCase{"the background shorthand takes no hashless colour",
                 "<style>.s{background:ffff00}</style><p style='background:ff0000'>a</p><p "
                 "class=s>b</p><p style='background-color:ff0000'>c</p>",
                 {"000000FF image | ab", "000000FF opaque FF0000FF | c"}},
        PageCase{"the nearer @scope root wins over a later one",
                 "<style>@scope (.near) { span { color: red } } @scope (.far) { span { color: "
                 "blue } }</style><div class=far><div class=near><span>a</span></div></div><div "
                 "class=near><div class=far><span>b</span></div></div>",
                 {"FF0000FF image | a", "0000FFFF image | b"}},
        PageCase{"@scope without a prelude scopes to the style element's parent",
                 "<div><style>@scope { p { color: red } }</style><p>a</p></div><p>b</p>",
                 {"FF0000FF image | a", "000000FF image | b"}},
        PageCase{"a style element whose media does not hold is left out",
                 "<style media=print>p{color:red}</style><style media='SCREEN, print'>.x{color:"
                 "blue}</style><style media='(max-width: 600px)'>.x{color:lime}</style><style "
                 "media=' '>.y{color:navy}</style><p>a</p><p class=x>b</p><p class=y>c</p>",
                 {"000000FF image | a", "0000FFFF image | b", "000080FF image | c"}},
        PageCase{"a media attribute cannot make rules of its own",
                 "<style media='screen{} p{color:red}'>p{color:lime}</style><style "
                 "media='screen{} p{color:blue'>i{color:lime}</style><p>a<i>b</i></p>",
                 {"000000FF image | ab"}}));

INSTANTIATE_TEST_SUITE_P(
    Hints, PageColoursTable,
    testing::Values(
        PageCase{
            "FONT COLOR by the legacy colour rules",
            "<font color=red>a</font><font color='#0f0'>b</font><font color=ff8000>c</font><font "
            "color='sky blue'>d</font><font color=chucknorris>e</font>",
            {"FF0000FF image | a", "00FF00FF image | b", "FF8000FF image | c", "00B0E0FF image | d",
             "C00000FF image | e"}},
        PageCase{"FONT COLOR without a colour",
                 "<font color=''>a</font><font color=transparent>b</font>",
                 {"000000FF image | ab"}},
        PageCase{
            "BODY TEXT colours the page", "<body text=navy>a<p>b</p>", {"000080FF image | ab"}},
        PageCase{"a body style beats BODY TEXT",
                 "<body text=navy style='color:green'>a",
                 {"008000FF image | a"}},
        PageCase{"BGCOLOR on tables, rows and cells",
                 "<table bgcolor=yellow><tr bgcolor=silver><td>a</td><td bgcolor=navy><font "
                 "color=white>b</font></td></tr><tr><td>c</td></tr></table>",
                 {"000000FF opaque C0C0C0FF | a", "FFFFFFFF opaque 000080FF | b",
                  "000000FF opaque FFFF00FF | c"}},
        PageCase{"BACKGROUND on a cell cannot be measured",
                 "<table><tr><td background='x.png'>a</td></tr></table>",
                 {"000000FF unmeasured | a"}},
        PageCase{"FONT SIZE",
                 "<font size=7>a</font><font size=5><b>b</b></font><font size=+3>c</font><font "
                 "size=5>d</font>",
                 {"000000FF image large | abcd"}}));

INSTANTIATE_TEST_SUITE_P(
    QuirksTables, PageColoursTable,
    testing::Values(
        PageCase{"a table takes the body's colour, not the font's",
                 "<font color=red>a<table><tr><td>b</td></tr></table></font>",
                 {"FF0000FF image | a", "000000FF image | b"}},
        PageCase{"the body's colour from TEXT",
                 "<body text=green><div style='color:red'><table><tr><td>a</td></tr></table></div>",
                 {"008000FF image | a"}},
        PageCase{"the body's colour from a rule",
                 "<style>body{color:purple} "
                 "div{color:red}</style><div><table><tr><td>a</td></tr></table></div>",
                 {"800080FF image | a"}},
        PageCase{"colour and size inside the table still apply",
                 "<font color=red size=7><table><tr><td>a<font "
                 "color=blue>b</font></td></tr></table></font><div "
                 "style='font-size:40px;font-weight:bold'><table><tr><td>c</td></tr></table></div>",
                 {"000000FF image | ac", "0000FFFF image | b"}},
        PageCase{
            "a rule on the table wins",
            "<div style='color:red'><table style='color:inherit'><tr><td>a</td></tr></table></div>",
            {"FF0000FF image | a"}}));

INSTANTIATE_TEST_SUITE_P(
    Links, PageColoursTable,
    testing::Values(
        PageCase{"a link shows both states",
                 "<a href=x>link</a> text",
                 {"0000EEFF image | link", "551A8BFF image | link", "000000FF image | text"}},
        PageCase{"BODY LINK and VLINK",
                 "<body link=red vlink=green><a href=x>link</a>",
                 {"FF0000FF image | link", "008000FF image | link"}},
        PageCase{"rules for :link and :visited",
                 "<style>a:link{color:orange} a:visited{color:teal}</style><a href=x>link</a>",
                 {"FFA500FF image | link", "008080FF image | link"}},
        PageCase{"a colour on the link itself",
                 "<a href=x style='color:red'>a</a><a href=x><font color=blue>b</font></a>",
                 {"FF0000FF image | a", "0000FFFF image | b"}},
        PageCase{"an anchor without href is no link", "<a name=x>a</a>", {"000000FF image | a"}},
        PageCase{"visited takes the alpha of unvisited",
                 "<style>a{color:rgba(255,0,0,.5)} a:visited{color:blue}</style><a href=x>a</a>",
                 {"FF000080 image | a", "0000FF80 image | a"}},
        // Chromium draws the unvisited background where no :visited rule
        // gives one (its visited background is then transparent).
        PageCase{"a background for :link alone shows behind visited links too",
                 "<style>a:link{background:#223344;color:#fff} :link>b{background:#ffeecc}"
                 "</style><a href=x>a<b>b</b></a>",
                 {"FFFFFFFF opaque 223344FF | a", "FFFFFFFF opaque FFEECCFF | b",
                  "551A8BFF opaque 223344FF | a", "551A8BFF opaque FFEECCFF | b"}},
        PageCase{"a state the rules never ask of a link's text changes nothing",
                 "<style>a b{color:green} :visited i{color:teal}</style>"
                 "<a href=x><b>b</b><i>i</i><u>u</u></a>",
                 {"008000FF image | b", "0000EEFF image | iu", "008080FF image | i",
                  "551A8BFF image | u"}}));

INSTANTIATE_TEST_SUITE_P(
    Hidden, PageColoursTable,
    testing::Values(
        PageCase{"never drawn",
                 "<title>t</title><style>p{}</style><script>var "
                 "x</script><noscript>n</noscript><template>tp</template><datalist><option>d</"
                 "option></datalist>x",
                 {"000000FF image | x"}},
        PageCase{"display none and hidden",
                 "<div style='display:none'>a</div><p hidden>b</p><p hidden "
                 "style='display:block'>c</p><p hidden=until-found>d</p>",
                 {"000000FF image | c"}},
        PageCase{"visibility",
                 "<div style='visibility:hidden'>a<span style='visibility:visible'>b</span><span "
                 "style='visibility:collapse'>c</span></div>",
                 {"000000FF image | b"}},
        PageCase{"opacity 0 and content-visibility",
                 "<div style='opacity:0'>a<span style='opacity:1'>b</span></div><div "
                 "style='content-visibility:hidden'>c</div>",
                 {}},
        PageCase{"white space and no-break spaces draw nothing",
                 "<font color=red> &nbsp; </font><font color=blue>&#160;</font>x",
                 {"000000FF image | x"}},
        PageCase{"a closed details shows its summary",
                 "<details><summary>s</summary><font color=red>body</font></details><details "
                 "open><summary>t</summary><font color=blue>open</font></details>",
                 {"000000FF image | &#9656; s&#9662; t", "0000FFFF image | open"}},
        PageCase{"display: contents keeps the text but not the box",
                 "<div style='display:contents;background:red;color:blue'>a</div>",
                 {"0000FFFF image | a"}},
        PageCase{"font size 0 and transparent text",
                 "<span style='font-size:0'>a</span><span style='color:transparent'>b</span>x",
                 {"000000FF image | x"}}));

INSTANTIATE_TEST_SUITE_P(
    Backings, PageColoursTable,
    testing::Values(
        PageCase{"opaque and translucent backings",
                 "<div style='background:navy'><font color=white>a</font></div><div "
                 "style='background-color:rgba(255,255,255,.5)'>b</div>",
                 {"FFFFFFFF opaque 000080FF | a", "000000FF translucent FFFFFF80 | b"}},
        PageCase{"translucent over opaque blends",
                 "<div style='background:#000'><div style='background:rgba(255,255,255,.5)'><font "
                 "color=yellow>a</font></div></div>",
                 {"FFFF00FF opaque 808080FF | a"}},
        PageCase{"translucent over translucent",
                 "<div style='background:rgba(255,0,0,.5)'><div "
                 "style='background:rgba(0,0,255,.5)'>a</div></div>",
                 {"000000FF translucent 5500AAC0 | a"}},
        PageCase{"images and gradients cannot be measured",
                 "<div style='background:url(x.png)'>a</div><div "
                 "style='background-image:linear-gradient(red,blue)'>b</div><div "
                 "style='background:url(x.png) navy'><span style='background:white'>c</span></div>",
                 {"000000FF unmeasured | ab", "000000FF opaque FFFFFFFF | c"}},
        PageCase{"opacity fades text and backing",
                 "<div style='opacity:.5;background:navy'><font color=white>a</font></div>",
                 {"FFFFFF80 translucent 00008080 | a"}},
        PageCase{"mark", "<mark>m</mark>", {"000000FF opaque FFFF00FF | m"}},
        PageCase{"a hidden element's background is not drawn",
                 "<div style='visibility:hidden;background:red'><span "
                 "style='visibility:visible'>a</span></div>",
                 {"000000FF image | a"}},
        PageCase{"a body colour lies under the image",
                 "<body bgcolor=red>a<div style='background:transparent'>b</div>",
                 {"000000FF image | ab"}},
        PageCase{"a body background replaces the image",
                 "<style>body{background:#333}</style><font color=white>a</font>",
                 {"FFFFFFFF opaque 333333FF | a"}}));

INSTANTIATE_TEST_SUITE_P(
    Sizes, PageColoursTable,
    testing::Values(
        PageCase{"headings",
                 "<h1>1</h1><h2>2</h2><h3>3</h3><h4>4</h4><h5>5</h5><h6>6</h6>",
                 {"000000FF image large | 123", "000000FF image | 456"}},
        PageCase{"large from 24 px, or 18.66 px bold",
                 "<span style='font-size:24px'>a</span><span style='font-size:23.9px'>b</span><b "
                 "style='font-size:18.7px'>c</b><b style='font-size:18.6px'>d</b><span "
                 "style='font-size:19px;font-weight:600'>e</span>",
                 {"000000FF image large | ac", "000000FF image | bde"}},
        PageCase{"the font shorthand",
                 "<p style='font:bold 20px serif'>a</p><p style='font:24px/1.5 monospace'>b</p><p "
                 "style='font-size:30px;font:12px bogus'>c</p><p style='font-weight:bold;font:20px "
                 "serif'>d</p>",
                 {"000000FF image large | ab", "000000FF image | cd"}},
        PageCase{"small and big and keywords",
                 "<span style='font-size:x-large'>a<small>b</small><big>c</big></span>",
                 {"000000FF image large | ac", "000000FF image | b"}},
        PageCase{"em and rem",
                 "<div style='font-size:12px'><span style='font-size:2em'>a</span><span "
                 "style='font-size:1.5rem'>b</span></div>",
                 {"000000FF image large | ab"}}));

INSTANTIATE_TEST_SUITE_P(
    Svg, PageColoursTable,
    testing::Values(PageCase{"text in its fill",
                             "<svg><text x=0 y=20 fill=red>a<tspan fill=blue>b</tspan></text><text "
                             "y=40 style='fill:green' fill-opacity=.5>c</text><g>d</g></svg>",
                             {"FF0000FF image | a", "0000FFFF image | b", "00800080 image | c"}},
                    PageCase{"fill follows currentColor",
                             "<svg style='color:purple'><text y=20 fill=currentColor>a</text><text "
                             "y=40>b</text></svg>",
                             {"800080FF image | a", "000000FF image | b"}},
                    PageCase{"no text outside text elements",
                             "<svg><title>t</title><desc>d</desc><defs><text>x</text></defs><text "
                             "y=20>a</text></svg>",
                             {"000000FF image | a"}},
                    PageCase{"foreign HTML",
                             "<svg><foreignObject width=100 height=50><div "
                             "style='color:red'>a</div></foreignObject></svg>",
                             {"FF0000FF image | a"}}));

INSTANTIATE_TEST_SUITE_P(
    Elements, PageColoursTable,
    testing::Values(
        PageCase{"display: contents on a button shows its text",
                 "<button style='display:contents;color:red'>btn</button>x",
                 {"FF0000FF image | btn", "000000FF image | x"}},
        PageCase{"an object shows its fallback without data",
                 "<object>fallback</object><object data=x.png>data</object>",
                 {"000000FF image | fallback"}},
        PageCase{"replaced elements hide their contents",
                 "<canvas>c</canvas><video>v</video><iframe>i</iframe>x",
                 {"000000FF image | x"}},
        PageCase{"an open dialog", "<dialog open>dlg</dialog>", {"000000FF opaque FFFFFFFF | dlg"}},
        PageCase{"MARQUEE BGCOLOR",
                 "<marquee bgcolor=red>mq</marquee>",
                 {"000000FF opaque FF0000FF | mq"}},
        PageCase{"MathML colours",
                 "<math mathcolor=red><mi>x</mi><mn mathbackground=yellow>2</mn></math>",
                 {"FF0000FF image | x", "FF0000FF opaque FFFF00FF | 2"}},
        PageCase{"BACKGROUND on a table",
                 "<table background=x.png><tr><td>t</td></tr></table>",
                 {"000000FF unmeasured | t"}},
        PageCase{"noembed and noframes",
                 "<noembed>ne</noembed><noframes>nf</noframes>x",
                 {"000000FF image | x"}},
        PageCase{"ruby text",
                 "<ruby>k<rp>(</rp><rt>kan</rt><rp>)</rp></ruby>",
                 {"000000FF image | kkan"}},
        PageCase{"a hidden body still has its image",
                 "<body style='visibility:hidden'>a<b style='visibility:visible'>b</b>",
                 {"000000FF image | b"}},
        PageCase{"a list box shows every option",
                 "<select multiple><option>o1<option style='color:red'>o2</select>",
                 {"000000FF opaque FFFFFFFF | o1", "FF0000FF opaque FFFFFFFF | o2"}}));

INSTANTIATE_TEST_SUITE_P(
    FormControls, PageColoursTable,
    testing::Values(PageCase{"an input shows its value",
                             "<input value=typed>",
                             {"000000FF opaque FFFFFFFF | typed"}},
                    PageCase{"or its placeholder",
                             "<input placeholder=hint><input value='' placeholder=empty>",
                             {"757575FF opaque FFFFFFFF | hintempty"}},
                    PageCase{"buttons on their face",
                             "<button>b</button><input type=submit><input type=reset value=r>",
                             {"000000FF opaque EFEFEFFF | bSubmitr"}},
                    PageCase{"a drop-down shows its chosen option",
                             "<select><option>one<option selected>  two  </select><select><option "
                             "disabled>x<option>y</select>",
                             {"000000FF opaque FFFFFFFF | twoy"}},
                    PageCase{"a drop-down on its native face unless the page styles its face",
                             "<style>.b{border:1px solid}.r{border-radius:4px}.n{appearance:none}"
                             ".a{appearance:auto}</style><select class=b><option>b</select>"
                             "<select class=r><option>r</select><select class=n><option>n</select>"
                             "<select class=a><option>a</select><select style='background:#efefef'>"
                             "<option>e</select><select style='color:red'><option>c</select>",
                             {"000000FF opaque EFEFEFFF | brne", "000000FF opaque FFFFFFFF | a",
                              "FF0000FF opaque FFFFFFFF | c"}},
                    PageCase{"a textarea's text",
                             "<textarea>tt</textarea><textarea placeholder=ph></textarea>",
                             {"000000FF opaque FFFFFFFF | tt", "757575FF opaque FFFFFFFF | ph"}},
                    PageCase{"::placeholder in its own style, as Chromium draws it",
                             "<style>:root{--h:#102030}.v::placeholder{color:var(--h)}"
                             "i ::placeholder{color:inherit;font-size:30px}"
                             ".o::-webkit-input-placeholder{opacity:.5;background:#000;"
                             "color:#fff}.x::placeholder{visibility:hidden}"
                             ".d::placeholder{display:none;color:red!important}"
                             ".d::placeholder{color:blue}</style><input class=v placeholder=a>"
                             "<i style='color:green'><input style='color:navy' placeholder=b>"
                             "</i><textarea class=o placeholder=c></textarea>"
                             "<input class=x placeholder=hidden><input class=d placeholder=d>"
                             "<input style='color:red' placeholder=e>",
                             {"102030FF opaque FFFFFFFF | a", "000080FF opaque FFFFFFFF large | b",
                              "FFFFFF80 opaque 7F7F7FFF | c", "FF0000FF opaque FFFFFFFF | d",
                              "757575FF opaque FFFFFFFF | e"}},
                    PageCase{"no text of their own",
                             "<input type=checkbox><input type=hidden value=h><input type=range>x",
                             {"000000FF image | x"}}));

INSTANTIATE_TEST_SUITE_P(
    GeneratedText, PageColoursTable,
    testing::Values(
        PageCase{"::before and ::after in their own colour, size and background",
                 "<style>:root{--sep:#6c757d}li+li::before{content:'/';color:var(--sep)}"
                 "p::after{content:attr(title);font-size:30px;background:#000;color:#fff}"
                 "</style><ol><li>a<li>b</ol><p title=t>x</p>",
                 {"000000FF image | 1. a1. bx", "6C757DFF image | /",
                  "FFFFFFFF opaque 000000FF large | t"}},
        PageCase{"inherited from their element, !important, counters",
                 "<style>b::before{content:counter(c);color:red!important}"
                 "b::before{color:blue}i:after{content:'*'}</style>"
                 "<b style='color:green'>b</b><i style='color:navy'>i</i>",
                 {"FF0000FF image | 1", "008000FF image | b", "000080FF image | i*"}},
        PageCase{"nothing drawn: none, an empty string, an image, display none, blank attr",
                 "<style>.n::before{content:none;color:red}.e::before{content:'';color:red}"
                 ".i::before{content:url(x.png);color:red}.d::after{content:'x';display:none;"
                 "color:red}.a::after{content:attr(data-x) '  ';color:red}"
                 ".h::after{content:'x';visibility:hidden;color:red}"
                 ".s::before{content:'\\a0  \\20';color:red}p::selection{color:red}</style><p "
                 "class='n e i d a h s'>p",
                 {"000000FF image | p"}},
        PageCase{"list markers in their own colour, beside or inside the item",
                 "<style>.m li::marker{color:red}.n{list-style:none}.s{list-style-type:' '}"
                 ".c li::marker{content:'>';color:blue}.i{list-style:inside square}"
                 ".e li::marker{content:'';color:red}li{background:#ff0}</style>"
                 "<ul class=m><li>a</ul><ul class=n><li>b</ul><ul class=s><li>c</ul>"
                 "<ol class=c><li>d</ol><ul class=i><li style='color:green'>e</ul>"
                 "<ul class=e><li>f</ul>",
                 {"FF0000FF image | &#8226;", "000000FF opaque FFFF00FF | abcdf",
                  "0000FFFF image | >", "008000FF opaque FFFF00FF | &#9632; e"}},
        PageCase{
            "::first-letter and ::first-line of blocks, not of inline elements",
            "<style>p::first-letter{color:red;font-size:3em;opacity:.5}"
            "div::first-line{color:blue;background:#ff0;opacity:.5}span::first-line{color:red}"
            "</style><p>  <b>pa</b></p><div>dv</div><span>sp</span><p style='display:inline'>x</p>",
            {"FF000080 image large | p", "000000FF image | padvspx",
             "0000FFFF opaque FFFF00FF | dv"}},
        PageCase{"quotes nest, and a close-quote at depth 0 draws nothing",
                 "<style>.c::after{content:close-quote;color:red}q{color:blue}</style>"
                 "<span class=c>s</span><q>a<q>b</q><span class=c></span></q>",
                 {"000000FF image | s", "0000FFFF image | \"a\"b", "FF0000FF image | \""}}));

struct BackgroundCase {
    std::string html;
    Rgb background;
};

class PageBackgroundTable : public testing::TestWithParam<BackgroundCase> {};

TEST_P(PageBackgroundTable, IsWhatTheImageIsDrawnOver) {
    EXPECT_EQ(Read(GetParam().html).pageBackground, GetParam().background);
}

INSTANTIATE_TEST_SUITE_P(
    CanvasAndBody, PageBackgroundTable,
    testing::Values(
        BackgroundCase{"x", {255, 255, 255}}, BackgroundCase{"<body bgcolor=red>x", {255, 0, 0}},
        BackgroundCase{"<style>html{background:navy}</style><body bgcolor=red>x", {255, 0, 0}},
        BackgroundCase{"<body style='background-color:rgba(0,0,255,.5)'>x", {127, 127, 255}},
        BackgroundCase{"<style>html{background:rgba(255,0,0,.5)}</style>x", {255, 127, 127}},
        BackgroundCase{"<body bgcolor='#123456' style='background-color:transparent'>x",
                       {255, 255, 255}}));

// <BODY> tags in the editor, as headless Chromium painted each behind the
// page's image (the first of each attribute counts, as the tags merge into
// the page's own body; a style wins over BGCOLOR), the last read as
// Shift-JIS, as a Japanese system reads the page.
INSTANTIATE_TEST_SUITE_P(
    EditorBodies, PageBackgroundTable,
    testing::Values(
        BackgroundCase{"<BODY BGCOLOR=\"navy\">", {0, 0, 0x80}},
        BackgroundCase{"<body bgcolor=ff8000>", {0xFF, 0x80, 0}},
        BackgroundCase{"<P><BODY BGCOLOR=#00FF00>", {0, 0xFF, 0}},
        BackgroundCase{"<BODY BGCOLOR=red>a<BODY BGCOLOR=blue>", {0xFF, 0, 0}},
        BackgroundCase{"<BODY TEXT=red>a<BODY BGCOLOR=blue>", {0, 0, 0xFF}},
        BackgroundCase{"<BODY BGCOLOR=\"\">", {0xFF, 0xFF, 0xFF}},
        BackgroundCase{"<TABLE BGCOLOR=red><TR><TD BGCOLOR=blue>a</TABLE>", {0xFF, 0xFF, 0xFF}},
        BackgroundCase{"<!-- <BODY BGCOLOR=red> -->", {0xFF, 0xFF, 0xFF}},
        BackgroundCase{"<BODY BGCOLOR=red STYLE=\"background-color: #00ff00\">", {0, 0xFF, 0}},
        BackgroundCase{"<BODY BGCOLOR=red><BODY style=\"background-color:blue\">", {0, 0, 0xFF}},
        BackgroundCase{"<BODY BGCOLOR=red style=\"background-color: inherit\">",
                       {0xFF, 0xFF, 0xFF}},
        BackgroundCase{"<BODY BGCOLOR=red style=\"color: blue\">", {0xFF, 0, 0}},
        BackgroundCase{"<BODY style=\"background-color: red !important; background-color: blue\">",
                       {0xFF, 0, 0}},
        BackgroundCase{"<BODY style=\"font-family:'" + sjis::kSo + "'; background-color: #00f\">",
                       {0, 0, 0xFF}}));

// Where each colour is written, as offsets in the editor's HTML.
TEST(PageColours, SpellsEachColourWhereItIsWritten) {
    const std::string html =
        "<font color=red>a</font>\r\n<p style=\"color: blue\">b<i>c</i></p>"
        "<font color=#FF0000>d</font>";
    const PageColours colours = Read(html);
    ASSERT_EQ(colours.runs.size(), 2u);
    const TextRun& red = colours.runs[0];
    ASSERT_EQ(red.spellings.size(), 2u);
    EXPECT_EQ(red.spellings[0], (SourceSpan{12, 3}));
    EXPECT_EQ(html.substr(red.spellings[1].offset, red.spellings[1].length), "#FF0000");
    EXPECT_EQ(red.line, 1u);
    EXPECT_EQ(red.column, 13u);
    // Inherited by <i>: still where <p> sets it.
    const TextRun& blue = colours.runs[1];
    ASSERT_EQ(blue.spellings.size(), 1u);
    EXPECT_EQ(html.substr(blue.spellings[0].offset, blue.spellings[0].length), "blue");
    EXPECT_EQ(blue.line, 2u);
}

TEST(PageColours, SpellsCustomPropertiesAndTheBodysColours) {
    const std::string html =
        "<style>:root{--ink:#123456}</style><body text=navy link=teal>"
        "<p style='color:var(--ink)'>a</p>b<a href=x>c</a>";
    const PageColours colours = Read(html);
    ASSERT_EQ(colours.runs.size(), 4u);
    const auto spelled = [&](const TextRun& run) {
        std::vector<std::string> texts;
        for (const SourceSpan& s : run.spellings) texts.push_back(html.substr(s.offset, s.length));
        return texts;
    };
    EXPECT_EQ(spelled(colours.runs[0]), std::vector<std::string>{"#123456"});
    EXPECT_EQ(spelled(colours.runs[1]), std::vector<std::string>{"navy"});
    EXPECT_EQ(spelled(colours.runs[2]), std::vector<std::string>{"teal"});
    // The browser's own visited purple is written nowhere: the link's text.
    EXPECT_TRUE(colours.runs[3].spellings.empty());
    EXPECT_EQ(colours.runs[3].column, html.find(">c<") + 2);
}

// Text a style sheet draws is placed where its rule gives the colour, or
// where its element is when the colour comes from the element.
TEST(PageColours, GeneratedTextIsPlacedWhereItsColourIsGiven) {
    const std::string html =
        "<style>li+li::before{content:'/';color:var(--sep)}:root{--sep:#6C757D}"
        ".r::after{content:'*'}::placeholder{color:teal}</style>"
        "<ol><li>a<li>b</ol><p class=r style='color:navy'>x</p><input placeholder=h>";
    const PageColours colours = Read(html);
    const auto spelled = [&](const TextRun& run) {
        std::vector<std::string> texts;
        for (const SourceSpan& s : run.spellings) texts.push_back(html.substr(s.offset, s.length));
        return texts;
    };
    ASSERT_EQ(colours.runs.size(), 4u);
    EXPECT_EQ(colours.runs[1].sample, "/");
    EXPECT_EQ(spelled(colours.runs[1]), std::vector<std::string>{"#6C757D"});
    // The asterisk inherits the paragraph's navy, written in its style.
    EXPECT_EQ(colours.runs[2].sample, "x*");
    EXPECT_EQ(spelled(colours.runs[2]), std::vector<std::string>{"navy"});
    EXPECT_EQ(spelled(colours.runs[3]), std::vector<std::string>{"teal"});
}

TEST(PageColours, TheDefaultColourIsPlacedAtTheFirstTextDrawnInIt) {
    const PageColours colours = Read("<font color=red>a</font>\r\n  <b>plain</b>");
    ASSERT_EQ(colours.runs.size(), 2u);
    EXPECT_TRUE(colours.runs[1].spellings.empty());
    EXPECT_EQ(colours.runs[1].line, 2u);
    EXPECT_EQ(colours.runs[1].column, 6u);
    // Text at the very start runs on from the line breaks the program
    // writes before the editor's HTML: its place is still in the editor.
    const PageColours first = Read("plain");
    ASSERT_EQ(first.runs.size(), 1u);
    EXPECT_EQ(first.runs[0].line, 1u);
    EXPECT_EQ(first.runs[0].column, 1u);
}

// The editor's first page, as Chromium draws it: 284 runs over the image,
// the heading large and black, then each letter's colour in order.
TEST(PageColours, TheDefaultBodyAsChromium) {
    const std::string expected =
        "000000L FFFFFF FFF2F2 FFE5E5 FFD8D8 FFCBCB FFBFBF FFB2B2 FFA5A5 FF9898 "
        "FF8C8C FF7272 FF6666 FF5959 FF4C4C FF3F3F FF2626 FF1919 FF0C0C FF0000 "
        "F2F2FF E5E5FF D8D8FF CBCBFF BFBFFF B2B2FF A5A5FF 9898FF 8C8CFF 7272FF "
        "6666FF 5959FF 4C4CFF 3F3FFF 2626FF 1919FF 0C0CFF 0000FF F2FFF2 E5FFE5 "
        "D8FFD8 CBFFCB BFFFBF B2FFB2 A5FFA5 98FF98 8CFF8C 72FF72 66FF66 59FF59 "
        "4CFF4C 3FFF3F 26FF26 19FF19 0CFF0C 00FF00 FFFFF2 FFFFE5 FFFFD8 FFFFCB "
        "FFFFBF FFFFB2 FFFFA5 FFFF98 FFFF8C FFFF72 FFFF66 FFFF59 FFFF4C FFFF3F "
        "FFFF26 FFFF19 FFFF0C FFFF00 F2FFFF E5FFFF D8FFFF CBFFFF BFFFFF B2FFFF "
        "A5FFFF 98FFFF 8CFFFF 72FFFF 66FFFF 59FFFF 4CFFFF 3FFFFF 26FFFF 19FFFF "
        "0CFFFF 00FFFF FFF2FF FFE5FF FFD8FF FFCBFF FFBFFF FFB2FF FFA5FF FF98FF "
        "FF8CFF FF72FF FF66FF FF59FF FF4CFF FF3FFF FF26FF FF19FF FF0CFF FF00FF "
        "FFF8F2 FFF2E5 FFEBD8 FFE5CB FFDFBF FFD8B2 FFD2A5 FFCC98 FFC58C FFB972 "
        "FFB266 FFAC59 FFA64C FF9F3F FF9326 FF8C19 FF860C FF8000 F8F8F8 F2F2F2 "
        "EBEBEB E5E5E5 DFDFDF D8D8D8 D2D2D2 CCCCCC C5C5C5 B9B9B9 B2B2B2 ACACAC "
        "A6A6A6 9F9F9F 939393 8C8C8C 868686 808080 F20000 E50000 D80000 CB0000 "
        "BF0000 B20000 A50000 980000 8C0000 720000 660000 590000 4C0000 3F0000 "
        "260000 190000 0C0000 000000 0000F2 0000E5 0000D8 0000CB 0000BF 0000B2 "
        "0000A5 000098 00008C 000072 000066 000059 00004C 00003F 000026 000019 "
        "00000C 00F200 00E500 00D800 00CB00 00BF00 00B200 00A500 009800 008C00 "
        "007200 006600 005900 004C00 003F00 002600 001900 000C00 F2F200 E5E500 "
        "D8D800 CBCB00 BFBF00 B2B200 A5A500 989800 8C8C00 727200 666600 595900 "
        "4C4C00 3F3F00 262600 191900 0C0C00 00F2F2 00E5E5 00D8D8 00CBCB 00BFBF "
        "00B2B2 00A5A5 009898 008C8C 007272 006666 005959 004C4C 003F3F 002626 "
        "001919 000C0C F200F2 E500E5 D800D8 CB00CB BF00BF B200B2 A500A5 980098 "
        "8C008C 720072 660066 590059 4C004C 3F003F 260026 190019 0C000C FF8040 "
        "F2793C E57339 D86C36 CB6633 BF6030 B2592C A55329 984C26 8C4623 72391C "
        "663319 592C16 4C2613 3F2010 261309 190C06 0C0603 797979 737373 6C6C6C "
        "666666 606060 595959 535353 4C4C4C 464646 393939 333333 2C2C2C 262626 "
        "202020 131313 0C0C0C 060606 ";
    std::string actual;
    for (const TextRun& run : Read(DefaultEditorText()).runs) {
        EXPECT_EQ(run.backing.kind, Backing::Kind::kImage);
        actual += Describe(run).substr(0, 6) + (run.large ? "L " : " ");
    }
    EXPECT_EQ(actual, expected);
}

TEST(PageColours, SaysWhatItCannotReadOnceEach) {
    EXPECT_TRUE(Read("<p>x").unread.empty());
    const PageColours colours = Read(
        "<script>document.write('x')</script><style>@import 'a.css';</style>"
        "<link rel=stylesheet href=b.css><script src=c.js></script>"
        "<link rel='alternate StyleSheet' href=d.css>");
    EXPECT_EQ(colours.unread, (std::vector<Unread>{Unread::kScript, Unread::kImportedStyleSheet,
                                                   Unread::kLinkedStyleSheet}));
    // Scripts that do not run, and links that are not style sheets.
    EXPECT_TRUE(Read("<script type=text/template>x</script><script></script>"
                     "<link rel=icon href=i.png><template><script>x</script></template>")
                    .unread.empty());
}

// The report says what window size it answered media queries for, only
// when the page asks one: in a sheet, nested, or in a media attribute,
// whether or not it holds; the browser's own sheet does not count.
TEST(PageColours, SaysWhenItAnsweredMediaQueries) {
    const struct {
        const char* html;
        bool asked;
    } cases[] = {
        {"<p>x", false},
        {"<style>p{color:red}</style><p style='color:blue'>x", false},
        {"<style>@media (min-width: 2000px) { p { color: red } }</style><p>x", true},
        {"<style>@supports (color: red) { @media screen { p { color: red } } }</style><p>x", true},
        {"<style media=print>p{color:red}</style><p>x", true},
        {"<style media=''>p{color:red}</style><p>x", false},
        {"<template><style>@media screen{p{color:red}}</style></template><p>x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.html);
        const PageColours colours = Read(c.html);
        ASSERT_EQ(colours.mediaAnsweredFor.has_value(), c.asked);
        if (c.asked) {
            EXPECT_EQ(colours.mediaAnsweredFor->width, 1280);
            EXPECT_EQ(colours.mediaAnsweredFor->height, 720);
        }
    }
}

TEST(PageColours, NoBreakSpacesShiftJisCannotHoldDrawNothing) {
    // Shift-JIS has no U+00A0: the tree keeps each reference as written.
    const test::ShiftJisTestEncoder encoder;
    const PageColours colours =
        ReadPageColours("<font color=red> &nbsp;&NonBreakingSpace;&#xA0;&#160 </font>x",
                        ShiftJisCodePage(), encoder);
    ASSERT_EQ(colours.runs.size(), 1u);
    EXPECT_EQ(colours.runs[0].sample, "x");
}

TEST(PageColours, ShiftJisTextAndReferencesItCannotHold) {
    const PageColours colours = Read("<font color=red>" + sjis::kA + sjis::kHyo + "&#8364;</font>");
    ASSERT_EQ(colours.runs.size(), 1u);
    EXPECT_EQ(colours.runs[0].sample.substr(0, 4), sjis::kA + sjis::kHyo);
}

// A list style's marker is the text Chromium draws for the first item (as
// its accessibility tree names it), in the code page where it can hold it
// and as a reference where not, so a row of a marker alone has a sample.
TEST(PageColours, ListMarkersAreSampledAsChromiumDrawsThem) {
    struct Case {
        std::string html;
        std::string sample;
    };
    const Case cases[] = {
        {"<details><summary></summary></details>", "&#9656;"},
        {"<details open><summary></summary></details>", "&#9662;"},
        {"<ul><li><ul><li><ul><li></ul></ul></ul>", "&#8226; &#9702; &#9632;"},
        // The items share their style sheets' rules, not their lists'.
        {"<ul><li></ul><ol><li></ol>", "&#8226; 1."},
        {"<ul style='list-style-type:\"a\"'><li></ul><ul style='list-style:\"b\"'><li></ul>", "ab"},
        {"<ol style='list-style-type:lower-greek'><li></ol>", "\x83\xBF."},
        {"<ol style='list-style:inside hiragana'><li></ol>", "\x82\xA0&#12289;"},
        {"<ol style='list-style-type:upper-roman'><li></ol>", "I."},
        {"<ol style='list-style-type:decimal-leading-zero'><li></ol>", "01."},
        {"<ol style='list-style-type:no-such-style'><li></ol>", "1."},
        {"<ul style='list-style-type:\"\\25B8  x\"'><li></ul>", "&#9656; x"},
        {"<ul style='list-style-type:symbols(numeric \"0\" \"1\")'><li></ul>", "1"},
        {"<ul style='list-style-type:symbols(\"*\" \"+\")'><li></ul>", "*"},
    };
    const test::ShiftJisTestEncoder encoder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html);
        const PageColours colours = ReadPageColours(c.html, ShiftJisCodePage(), encoder);
        ASSERT_EQ(colours.runs.size(), 1u);
        EXPECT_EQ(colours.runs[0].sample, c.sample);
    }
}

TEST(PageColours, ListStylesThatDrawNoMarkerLeaveNoRow) {
    for (const std::string html :
         {"<ul style='list-style:none'><li></ul>", "<ul style='list-style-type:\"  \"'><li></ul>",
          "<ul style='list-style:none inside'><li></ul>",
          "<style>summary{list-style:none}</style><details><summary></summary></details>"}) {
        SCOPED_TRACE(html);
        EXPECT_TRUE(Read(html).runs.empty());
    }
}

// A fuzzer's find: a summary with no text of its own.
TEST(PageColours, AMarkerAloneHasASample) {
    const char input[] =
        "<details><summary></FOTcol\xEFr=r#eed!kmportant}} "
        ".\x01\x00`@\x00\x05\x92\xF8var(--c,e#fubele=x\x00"
        "c</a>";
    const test::ShiftJisTestEncoder encoder;
    const PageColours colours =
        ReadPageColours(std::string(input, sizeof input - 1), ShiftJisCodePage(), encoder);
    ASSERT_FALSE(colours.runs.empty());
    for (const TextRun& run : colours.runs) EXPECT_FALSE(run.sample.empty());
    EXPECT_EQ(colours.runs[0].sample.substr(0, 7), "&#9656;");
}

}  // namespace
}  // namespace tintframe
