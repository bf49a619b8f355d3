#include "legibility/html/parse_document.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "html_tree_dump.h"
#include "shift_jis.h"
#include "shift_jis_encoder.h"
#include "test_page/page.h"

namespace tintframe::html {
namespace {

using namespace std::string_view_literals;

// An input and the tree headless Chromium builds from it, as DumpTree writes
// it. tools/chromium_tree_dump.py checks every expectation in the tables
// below against Chromium (and writes them: --update).
struct TreeCase {
    const char* name;
    std::string_view html;
    std::string_view dump;
};

void PrintTo(const TreeCase& c, std::ostream* os) {
    *os << c.name << ": " << sjis::Escaped(c.html);
}

const test::ShiftJisTestEncoder kEncoder;

Document Parse(std::string_view page) {
    return ParseDocument(page, ShiftJisCodePage(), kEncoder);
}

// The page the program writes around the editor's text.
std::string PageFor(std::string_view editorText) {
    return PageTextForEditor("bg.png", editorText);
}

class EditorTextTree : public testing::TestWithParam<TreeCase> {};

TEST_P(EditorTextTree, IsTheTreeChromiumBuilds) {
    const std::string page = PageFor(GetParam().html);
    const Document document = Parse(page);
    EXPECT_EQ(DumpTree(document), GetParam().dump);
    EXPECT_EQ(LinkFault(document, page.size()), "");
    EXPECT_TRUE(document.quirksMode);
}

class WholeInputTree : public testing::TestWithParam<TreeCase> {};

TEST_P(WholeInputTree, IsTheTreeChromiumBuilds) {
    const Document document = Parse(GetParam().html);
    EXPECT_EQ(DumpTree(document), GetParam().dump);
    EXPECT_EQ(LinkFault(document, GetParam().html.size()), "");
}

// Chromium cases: editor text
constexpr TreeCase kTextCases[] = {
    {"plain text", "Hello",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\nHello\\n\\n\\n\"\n"},
    {"a row of the default body",
     "<FONT SIZE=3><FONT COLOR=\"#FF0000\">B</FONT><FONT COLOR=\"#F2F2F2\">A</FONT></FONT><BR>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <font size=\"3\">\n"
     "      <font color=\"#FF0000\">\n"
     "        \"B\"\n"
     "      <font color=\"#F2F2F2\">\n"
     "        \"A\"\n"
     "    <br>\n"
     "    \"\\n\\n\\n\"\n"},
    {"upper-case names", "<DIV ID=a CLASS=\"b c\">x</DIV>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <div id=\"a\" class=\"b c\">\n"
     "      \"x\"\n"
     "    \"\\n\\n\\n\"\n"},
    {"the first of duplicate attributes", "<font color=red COLOR=blue color=green>x</font>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <font color=\"red\">\n"
     "      \"x\"\n"
     "    \"\\n\\n\\n\"\n"},
    {"attribute forms", "<p a b=1 c='2' d=\"3\" e = 4 f=>x",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <p a=\"\" b=\"1\" c=\"2\" d=\"3\" e=\"4\" f=\"\">\n"
     "      \"x\\n\\n\\n\"\n"},
    {"a comment parts text", "a<!-- c -->b",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\na\"\n"
     "    \"b\\n\\n\\n\"\n"},
    {"comments of odd forms", "a<!-->b<!--->c<!-- x --!>d<? pi ?>e</ 3>f<!--<!-- -->g",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\na\"\n"
     "    \"b\"\n"
     "    \"c\"\n"
     "    \"d\"\n"
     "    \"e\"\n"
     "    \"f\"\n"
     "    \"g\\n\\n\\n\"\n"},
    {"adjacent characters are one text", "a&amp;b\r\nc\rd",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\na&b\\nc\\nd\\n\\n\\n\"\n"},
    {"NUL in the body is dropped", "a\0b"sv,
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\nab\\n\\n\\n\"\n"},
};

constexpr TreeCase kReferenceCases[] = {
    {"named references", "&lt;&gt;&amp;&quot;&times;&divide;&sect;&deg;&alpha;&rarr;",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n<>&\\\"\x81~\x81\x80\x81\x98\x81\x8B\x83\xBF\x81\xA8\\n\\n\\n\"\n"},
    {"legacy references without ;", "&ltx &gtab &amp;amp &ampersand &times",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n<x >ab &amp &ersand \x81~\\n\\n\\n\"\n"},
    {"numeric references", "&#65;&#x42;&#X43;&#38&#x26x&#;&#x;&#x3b1;&#945;&#x8868;&#12477;",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\nABC&&x&#;&#x;\x83\xBF\x83\xBF\x95\\\x83\\\\n\\n\\n\"\n"},
    {"references in attribute values", "<p title=\"a&lt;b&amp;c&gt\" lang=x&amp;y id='&#65;'>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <p title=\"a<b&c>\" lang=\"x&y\" id=\"A\">\n"
     "      \"\\n\\n\\n\"\n"},
    {"legacy references before = or a letter in attributes",
     "<a href=\"?a=1&copy=2&lang=3&amp;x&ampy\" title=\"&gt-&ltb\">x</a>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <a href=\"?a=1&copy=2&lang=3&x&ampy\" title=\">-&ltb\">\n"
     "      \"x\"\n"
     "    \"\\n\\n\\n\"\n"},
};

constexpr TreeCase kShiftJisCases[] = {
    {"trail bytes that are \\ and letters",
     "\x95\x5C\x83\x5C\x83\x41<b title=\"\x83\x5C\x95\x5C\">\x83\x5C</b>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\x95\\\x83\\\x83"
     "A\"\n"
     "    <b title=\"\x83\\\x95\\\">\n"
     "      \"\x83\\\"\n"
     "    \"\\n\\n\\n\"\n"},
    {"< before a double-byte character opens no tag", "<\x95\x5C>x</\x95\x5C>y",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n<\x95\\>x\"\n"
     "    \"y\\n\\n\\n\"\n"},
    {"a trail A in an attribute name stays upper case", "<p \x83\x41=1 B\x83\x41=2>x",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <p \x83"
     "A=\"1\" b\x83"
     "A=\"2\">\n"
     "      \"x\\n\\n\\n\"\n"},
    {"double-byte characters in a tag name", "<p\x83\x41>x</p\x83\x41>y",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <p\x83"
     "A>\n"
     "      \"x\"\n"
     "    \"y\\n\\n\\n\"\n"},
};

constexpr TreeCase kImpliedEndCases[] = {
    {"paragraphs close paragraphs", "<p>a<p>b<div>c</div>d",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <p>\n"
     "      \"a\"\n"
     "    <p>\n"
     "      \"b\"\n"
     "    <div>\n"
     "      \"c\"\n"
     "    \"d\\n\\n\\n\"\n"},
    {"lists", "<ul><li>a<li>b<ul><li>c</ul>d</ul><dl><dt>e<dd>f<dt>g</dl>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <ul>\n"
     "      <li>\n"
     "        \"a\"\n"
     "      <li>\n"
     "        \"b\"\n"
     "        <ul>\n"
     "          <li>\n"
     "            \"c\"\n"
     "        \"d\"\n"
     "    <dl>\n"
     "      <dt>\n"
     "        \"e\"\n"
     "      <dd>\n"
     "        \"f\"\n"
     "      <dt>\n"
     "        \"g\"\n"
     "    \"\\n\\n\\n\"\n"},
    {"headings", "<h1>a<h2>b</h1>c",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <h1>\n"
     "      \"a\"\n"
     "    <h2>\n"
     "      \"b\"\n"
     "    \"c\\n\\n\\n\"\n"},
    {"an end p with no p", "a</p>b",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\na\"\n"
     "    <p>\n"
     "    \"b\\n\\n\\n\"\n"},
    {"an end br", "a</br>b",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\na\"\n"
     "    <br>\n"
     "    \"b\\n\\n\\n\"\n"},
    {"ruby", "<ruby>a<rb>b<rt>c<rtc>d<rp>e</ruby>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <ruby>\n"
     "      \"a\"\n"
     "      <rb>\n"
     "        \"b\"\n"
     "      <rt>\n"
     "        \"c\"\n"
     "      <rtc>\n"
     "        \"d\"\n"
     "        <rp>\n"
     "          \"e\"\n"
     "    \"\\n\\n\\n\"\n"},
    {"options outside a select", "<option>a<option>b<optgroup>c<option>d",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <option>\n"
     "      \"a\"\n"
     "    <option>\n"
     "      \"b\"\n"
     "    <optgroup>\n"
     "      \"c\"\n"
     "      <option>\n"
     "        \"d\\n\\n\\n\"\n"},
    {"buttons", "<button>a<button>b",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <button>\n"
     "      \"a\"\n"
     "    <button>\n"
     "      \"b\\n\\n\\n\"\n"},
    {"a form in a form", "<form id=a><form id=b>x</form>y</form>z",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <form id=\"a\">\n"
     "      \"x\"\n"
     "    \"yz\\n\\n\\n\"\n"},
    {"the first newline of pre, listing and textarea",
     "<pre>\r\nx</pre><listing>\n\ny</listing><textarea>\r\nz</textarea>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <pre>\n"
     "      \"x\"\n"
     "    <listing>\n"
     "      \"\\ny\"\n"
     "    <textarea>\n"
     "      \"z\"\n"
     "    \"\\n\\n\\n\"\n"},
    {"image is img", "<image src=a.png>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <img src=\"a.png\">\n"
     "    \"\\n\\n\\n\"\n"},
    {"nobr in nobr", "<nobr>a<nobr>b</nobr>c",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <nobr>\n"
     "      \"a\"\n"
     "    <nobr>\n"
     "      \"b\"\n"
     "    \"c\\n\\n\\n\"\n"},
    {"object is a marker", "<b><object><b>x</object>y",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <b>\n"
     "      <object>\n"
     "        <b>\n"
     "          \"x\"\n"
     "      \"y\\n\\n\\n\"\n"},
    {"the end of an unknown element", "<x-a><b>c</x-a>d",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <x-a>\n"
     "      <b>\n"
     "        \"c\"\n"
     "    <b>\n"
     "      \"d\\n\\n\\n\"\n"},
    {"search and unknown old tags", "<p>a<search>b</search><isindex prompt=x><menuitem>c<p>d",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <p>\n"
     "      \"a\"\n"
     "    <search>\n"
     "      \"b\"\n"
     "    <isindex prompt=\"x\">\n"
     "      <menuitem>\n"
     "        \"c\"\n"
     "        <p>\n"
     "          \"d\\n\\n\\n\"\n"},
};

constexpr TreeCase kFormattingCases[] = {
    {"search is not special in Chromium", "<em><search>a</em>b",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <em>\n"
     "      <search>\n"
     "        \"a\"\n"
     "    \"b\\n\\n\\n\"\n"},
    {"a font misnested with a paragraph", "<font color=red><p>x</font>y",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <font color=\"red\">\n"
     "    <p>\n"
     "      <font color=\"red\">\n"
     "        \"x\"\n"
     "      \"y\\n\\n\\n\"\n"},
    {"b and i crossed", "<b>1<i>2</b>3</i>4",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <b>\n"
     "      \"1\"\n"
     "      <i>\n"
     "        \"2\"\n"
     "    <i>\n"
     "      \"3\"\n"
     "    \"4\\n\\n\\n\"\n"},
    {"a in a", "<a href=1>a<a href=2>b</a>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <a href=\"1\">\n"
     "      \"a\"\n"
     "    <a href=\"2\">\n"
     "      \"b\"\n"
     "    \"\\n\\n\\n\"\n"},
    {"a around a div", "<a href=x>a<div>b</a>c</div>d",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <a href=\"x\">\n"
     "      \"a\"\n"
     "    <div>\n"
     "      <a href=\"x\">\n"
     "        \"b\"\n"
     "      \"c\"\n"
     "    \"d\\n\\n\\n\"\n"},
    {"at most three alike are reopened", "<b class=x><b class=x><b class=x><b class=x>a<p>b",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <b class=\"x\">\n"
     "      <b class=\"x\">\n"
     "        <b class=\"x\">\n"
     "          <b class=\"x\">\n"
     "            \"a\"\n"
     "            <p>\n"
     "              \"b\\n\\n\\n\"\n"},
    {"formatting around a table", "<font color=red><table><tr><td>x</td></tr></table>y",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <font color=\"red\">\n"
     "      <table>\n"
     "        <tbody>\n"
     "          <tr>\n"
     "            <td>\n"
     "              \"x\"\n"
     "      \"y\\n\\n\\n\"\n"},
    {"deep misnesting", "<b><div><div><div><div><div><div><div><div><div>x</b>y",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <b>\n"
     "    <div>\n"
     "      <b>\n"
     "      <div>\n"
     "        <b>\n"
     "        <div>\n"
     "          <b>\n"
     "          <div>\n"
     "            <b>\n"
     "            <div>\n"
     "              <b>\n"
     "              <div>\n"
     "                <b>\n"
     "                <div>\n"
     "                  <b>\n"
     "                  <div>\n"
     "                    <b>\n"
     "                      <div>\n"
     "                        \"xy\\n\\n\\n\"\n"},
    {"formatting reopened after a block", "<b>a<p>b</b>c",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <b>\n"
     "      \"a\"\n"
     "    <p>\n"
     "      <b>\n"
     "        \"b\"\n"
     "      \"c\\n\\n\\n\"\n"},
    {"the innermost font wins its text", "<font color=red>a<font color=blue>b</font>c</font>d",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <font color=\"red\">\n"
     "      \"a\"\n"
     "      <font color=\"blue\">\n"
     "        \"b\"\n"
     "      \"c\"\n"
     "    \"d\\n\\n\\n\"\n"},
};

constexpr TreeCase kTableCases[] = {
    {"implied tbody and tr", "<table><td>a<td>b<tr><th>c</table>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <table>\n"
     "      <tbody>\n"
     "        <tr>\n"
     "          <td>\n"
     "            \"a\"\n"
     "          <td>\n"
     "            \"b\"\n"
     "        <tr>\n"
     "          <th>\n"
     "            \"c\"\n"
     "    \"\\n\\n\\n\"\n"},
    {"text fostered before the table", "<table>a<tr>b<td>c</td>d</tr>e</table>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\nabde\"\n"
     "    <table>\n"
     "      <tbody>\n"
     "        <tr>\n"
     "          <td>\n"
     "            \"c\"\n"
     "    \"\\n\\n\\n\"\n"},
    {"an element fostered before the table", "<table><font color=red>x<tr><td>y</table>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <font color=\"red\">\n"
     "      \"x\"\n"
     "    <table>\n"
     "      <tbody>\n"
     "        <tr>\n"
     "          <td>\n"
     "            \"y\"\n"
     "    <font color=\"red\">\n"
     "      \"\\n\\n\\n\"\n"},
    {"white space stays in the table", "<table> <tr> <td>x</td> </tr> </table>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <table>\n"
     "      \" \"\n"
     "      <tbody>\n"
     "        <tr>\n"
     "          \" \"\n"
     "          <td>\n"
     "            \"x\"\n"
     "          \" \"\n"
     "        \" \"\n"
     "    \"\\n\\n\\n\"\n"},
    {"caption and column groups",
     "<table><caption>a<col><colgroup><col></colgroup><tbody><tr><td>b</table>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <table>\n"
     "      <caption>\n"
     "        \"a\"\n"
     "      <colgroup>\n"
     "        <col>\n"
     "      <colgroup>\n"
     "        <col>\n"
     "      <tbody>\n"
     "        <tr>\n"
     "          <td>\n"
     "            \"b\"\n"
     "    \"\\n\\n\\n\"\n"},
    {"a table in a paragraph in quirks mode", "<p>a<table><tr><td>b</table>c",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <p>\n"
     "      \"a\"\n"
     "      <table>\n"
     "        <tbody>\n"
     "          <tr>\n"
     "            <td>\n"
     "              \"b\"\n"
     "      \"c\\n\\n\\n\"\n"},
    {"a table in a cell", "<table><tr><td><table><tr><td>x</table>y</table>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <table>\n"
     "      <tbody>\n"
     "        <tr>\n"
     "          <td>\n"
     "            <table>\n"
     "              <tbody>\n"
     "                <tr>\n"
     "                  <td>\n"
     "                    \"x\"\n"
     "            \"y\"\n"
     "    \"\\n\\n\\n\"\n"},
    {"a table closes a table", "<table><tr><td>a<table>b",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <table>\n"
     "      <tbody>\n"
     "        <tr>\n"
     "          <td>\n"
     "            \"ab\\n\"\n"
     "            <table>\n"
     "              \"\\n\\n\"\n"},
    {"hidden inputs stay in the table", "<table><input type=hidden><input type=text></table>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <input type=\"text\">\n"
     "    <table>\n"
     "      <input type=\"hidden\">\n"
     "    \"\\n\\n\\n\"\n"},
    {"a form in a table", "<table><form><tr><td><input></td></tr></form></table>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <table>\n"
     "      <form>\n"
     "      <tbody>\n"
     "        <tr>\n"
     "          <td>\n"
     "            <input>\n"
     "    \"\\n\\n\\n\"\n"},
    {"style and script in a table", "<table><style>p{}</style><script>x</script><tr><td>y</table>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <table>\n"
     "      <style>\n"
     "        \"p{}\"\n"
     "      <script>\n"
     "        \"x\"\n"
     "      <tbody>\n"
     "        <tr>\n"
     "          <td>\n"
     "            \"y\"\n"
     "    \"\\n\\n\\n\"\n"},
    {"cells outside a table", "<td>a<tr>b<caption>c",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\nabc\\n\\n\\n\"\n"},
    {"an end table in a cell", "<table><tr><td>a</table>b",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <table>\n"
     "      <tbody>\n"
     "        <tr>\n"
     "          <td>\n"
     "            \"a\"\n"
     "    \"b\\n\\n\\n\"\n"},
    {"a comment in a table", "<table>a<!--c-->b<tr><td>d</table>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\nab\"\n"
     "    <table>\n"
     "      <tbody>\n"
     "        <tr>\n"
     "          <td>\n"
     "            \"d\"\n"
     "    \"\\n\\n\\n\"\n"},
};

constexpr TreeCase kSelectCases[] = {
    {"a paragraph in an option", "<select><option>a<p>b</p><option>c</select>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <select>\n"
     "      <option>\n"
     "        \"a\"\n"
     "        <p>\n"
     "          \"b\"\n"
     "      <option>\n"
     "        \"c\"\n"
     "    \"\\n\\n\\n\"\n"},
    {"hr in a select", "<select><option>a<hr>b</select>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <select>\n"
     "      <option>\n"
     "        \"a\"\n"
     "      <hr>\n"
     "      \"b\"\n"
     "    \"\\n\\n\\n\"\n"},
    {"an input closes a select", "<select><input>x</select>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <select>\n"
     "    <input>\n"
     "    \"x\\n\\n\\n\"\n"},
    {"a select in a select", "<select><option>a<select><option>b</select>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <select>\n"
     "      <option>\n"
     "        \"a\"\n"
     "    <option>\n"
     "      \"b\\n\\n\\n\"\n"},
    {"blocks in a select bound scopes", "<div><select><p>x</div><b>y</select>z",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <div>\n"
     "      <select>\n"
     "        <p>\n"
     "          \"x\"\n"
     "          <b>\n"
     "            \"y\"\n"
     "      <b>\n"
     "        \"z\\n\\n\\n\"\n"},
    {"a cell closes a select", "<table><tr><td><select><option>a<td>b</select>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <table>\n"
     "      <tbody>\n"
     "        <tr>\n"
     "          <td>\n"
     "            <select>\n"
     "              <option>\n"
     "                \"a\"\n"
     "          <td>\n"
     "            \"b\\n\\n\\n\"\n"},
    {"a select in a table is fostered", "<table><select><option>a</select>b</table>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <select>\n"
     "      <option>\n"
     "        \"a\"\n"
     "    \"b\"\n"
     "    <table>\n"
     "    \"\\n\\n\\n\"\n"},
    {"optgroups", "<select><optgroup><option>a<optgroup>b<option>c</select>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <select>\n"
     "      <optgroup>\n"
     "        <option>\n"
     "          \"a\"\n"
     "      <optgroup>\n"
     "        \"b\"\n"
     "        <option>\n"
     "          \"c\"\n"
     "    \"\\n\\n\\n\"\n"},
};

constexpr TreeCase kRawTextCases[] = {
    {"title and textarea hold RCDATA", "<title>a&amp;<b></title><textarea><i>&lt;</textarea>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <title>\n"
     "      \"a&<b>\"\n"
     "    <textarea>\n"
     "      \"<i><\"\n"
     "    \"\\n\\n\\n\"\n"},
    {"raw text elements",
     "<style>a<b>&amp;</style><xmp><b></xmp><iframe><b></iframe><noembed><b></noembed>"
     "<noframes><b></noframes><noscript><b>x</b></noscript>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <style>\n"
     "      \"a<b>&amp;\"\n"
     "    <xmp>\n"
     "      \"<b>\"\n"
     "    <iframe>\n"
     "      \"<b>\"\n"
     "    <noembed>\n"
     "      \"<b>\"\n"
     "    <noframes>\n"
     "      \"<b>\"\n"
     "    <noscript>\n"
     "      \"<b>x</b>\"\n"
     "    \"\\n\\n\\n\"\n"},
    {"script escapes", "<script><!--<script></script>--></script>x<script>a<!--b-->c</script>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <script>\n"
     "      \"<!--<script></script>-->\"\n"
     "    \"x\"\n"
     "    <script>\n"
     "      \"a<!--b-->c\"\n"
     "    \"\\n\\n\\n\"\n"},
    {"a script end tag with attributes", "<script>a</script foo>b",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <script>\n"
     "      \"a\"\n"
     "    \"b\\n\\n\\n\"\n"},
    {"less-than signs in a script", "<script>a<b c</scrip></script>d",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <script>\n"
     "      \"a<b c</scrip>\"\n"
     "    \"d\\n\\n\\n\"\n"},
    {"plaintext", "<plaintext><b>x</b></plaintext>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <plaintext>\n"
     "      \"<b>x</b></plaintext>\\n</BODY>\\n</HTML>\\n\"\n"},
    {"end tags that are not the title's", "<title>a</tit</titlex></title>b",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <title>\n"
     "      \"a</tit</titlex>\"\n"
     "    \"b\\n\\n\\n\"\n"},
};

constexpr TreeCase kDocumentCases[] = {
    {"head elements in the body",
     "<title>t</title><meta charset=x><link rel=stylesheet href=a.css><base href=x>"
     "<style>p{color:red}</style>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <title>\n"
     "      \"t\"\n"
     "    <meta charset=\"x\">\n"
     "    <link rel=\"stylesheet\" href=\"a.css\">\n"
     "    <base href=\"x\">\n"
     "    <style>\n"
     "      \"p{color:red}\"\n"
     "    \"\\n\\n\\n\"\n"},
    {"a later body lends the attributes the body lacks",
     "<body bgcolor=red background=other.png text=blue>x",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\" bgcolor=\"red\" text=\"blue\">\n"
     "    \"\\n\\nx\\n\\n\\n\"\n"},
    {"a later html lends its attributes", "<html lang=ja><p>x",
     "<html lang=\"ja\">\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <p>\n"
     "      \"x\\n\\n\\n\"\n"},
    {"a frameset after the body is ignored", "<frameset><frame src=a></frameset>x",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\nx\\n\\n\\n\"\n"},
    {"a DOCTYPE in the editor's text is ignored", "<!DOCTYPE html><p>a<table><tr><td>b</table>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <p>\n"
     "      \"a\"\n"
     "      <table>\n"
     "        <tbody>\n"
     "          <tr>\n"
     "            <td>\n"
     "              \"b\"\n"
     "      \"\\n\\n\\n\"\n"},
    {"text after the end of the body", "a</body>b</html>c",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\nabc\\n\\n\\n\"\n"},
};

constexpr TreeCase kTemplateCases[] = {
    {"a form in a template ends as any other element",
     "<template><form><div>a</form>b<form><span>c</form>d</template>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <template>\n"
     "      #template-content\n"
     "        <form>\n"
     "          <div>\n"
     "            \"ab\"\n"
     "            <form>\n"
     "              <span>\n"
     "                \"c\"\n"
     "            \"d\"\n"
     "    \"\\n\\n\\n\"\n"},
    {"forms in a table in a template",
     "<form id=a><template><table><form id=b><form id=c></table></template><table><form id=d>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <form id=\"a\">\n"
     "      <template>\n"
     "        #template-content\n"
     "          <table>\n"
     "            <form id=\"b\">\n"
     "            <form id=\"c\">\n"
     "      <table>\n"
     "        \"\\n\\n\\n\"\n"},
    {"template contents", "<template><p>a<tr><td>b</template>c",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <template>\n"
     "      #template-content\n"
     "        <p>\n"
     "          \"ab\"\n"
     "    \"c\\n\\n\\n\"\n"},
    {"template table modes",
     "<template><tr><td>a</td></tr></template><template><col></template><template><td>b</template>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <template>\n"
     "      #template-content\n"
     "        <tr>\n"
     "          <td>\n"
     "            \"a\"\n"
     "    <template>\n"
     "      #template-content\n"
     "        <col>\n"
     "    <template>\n"
     "      #template-content\n"
     "        <td>\n"
     "          \"b\"\n"
     "    \"\\n\\n\\n\"\n"},
    {"a template in a template", "<template><template>x</template></template>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <template>\n"
     "      #template-content\n"
     "        <template>\n"
     "          #template-content\n"
     "            \"x\"\n"
     "    \"\\n\\n\\n\"\n"},
    {"a template in a table", "<table><template><tr><td>a</template><tr><td>b</table>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <table>\n"
     "      <template>\n"
     "        #template-content\n"
     "          <tr>\n"
     "            <td>\n"
     "              \"a\"\n"
     "      <tbody>\n"
     "        <tr>\n"
     "          <td>\n"
     "            \"b\"\n"
     "    \"\\n\\n\\n\"\n"},
};

constexpr TreeCase kForeignCases[] = {
    {"SVG names in their case",
     "<svg viewbox=\"0 0 1 1\" preserveaspectratio=none><lineargradient gradientunits=x/>"
     "<foreignobject><p>a</p></foreignobject><path d=M0/></svg>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <svg svg viewBox=\"0 0 1 1\" preserveAspectRatio=\"none\">\n"
     "      <svg linearGradient gradientUnits=\"x/\">\n"
     "        <svg foreignObject>\n"
     "          <p>\n"
     "            \"a\"\n"
     "        <svg path d=\"M0/\">\n"
     "    \"\\n\\n\\n\"\n"},
    {"MathML",
     "<math definitionurl=x><mi>a<b>b</b></mi><annotation-xml encoding=text/html><p>c</p>"
     "</annotation-xml><mo><mglyph>d</mglyph></mo></math>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <math math definitionURL=\"x\">\n"
     "      <math mi>\n"
     "        \"a\"\n"
     "        <b>\n"
     "          \"b\"\n"
     "      <math annotation-xml encoding=\"text/html\">\n"
     "        <p>\n"
     "          \"c\"\n"
     "      <math mo>\n"
     "        <math mglyph>\n"
     "          \"d\"\n"
     "    \"\\n\\n\\n\"\n"},
    {"HTML tags leave SVG",
     "<svg><p>a</svg>b<svg><font color=red>x</font></svg><svg><font>y</font></svg>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <svg svg>\n"
     "    <p>\n"
     "      \"ab\"\n"
     "      <svg svg>\n"
     "      <font color=\"red\">\n"
     "        \"x\"\n"
     "      <svg svg>\n"
     "        <svg font>\n"
     "          \"y\"\n"
     "      \"\\n\\n\\n\"\n"},
    {"CDATA in SVG only", "<svg><![CDATA[a<b>]]]></svg><![CDATA[x]]>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <svg svg>\n"
     "      \"a<b>]\"\n"
     "    \"\\n\\n\\n\"\n"},
    {"an SVG title holds HTML", "<svg><title><b>t</b></title><desc>d</desc></svg>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <svg svg>\n"
     "      <svg title>\n"
     "        <b>\n"
     "          \"t\"\n"
     "      <svg desc>\n"
     "        \"d\"\n"
     "    \"\\n\\n\\n\"\n"},
    {"self-closing SVG elements", "<svg><g/><circle/></svg>text",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <svg svg>\n"
     "      <svg g>\n"
     "      <svg circle>\n"
     "    \"text\\n\\n\\n\"\n"},
    {"an HTML end tag in SVG", "<div><svg><g></div>x",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <div>\n"
     "      <svg svg>\n"
     "        <svg g>\n"
     "    \"x\\n\\n\\n\"\n"},
    {"foreign attributes", "<svg xlink:href=a xml:lang=en xmlns:xlink=x><use XLINK:HREF=b/></svg>",
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <svg svg xlink:href=\"a\" xml:lang=\"en\" xmlns:xlink=\"x\">\n"
     "      <svg use xlink:href=\"b/\">\n"
     "    \"\\n\\n\\n\"\n"},
    {"NUL in SVG", "<svg>a\0b</svg>"sv,
     "<html>\n"
     "  <head>\n"
     "  <body background=\"bg.png\">\n"
     "    \"\\n\\n\"\n"
     "    <svg svg>\n"
     "      \"a&#65533;b\"\n"
     "    \"\\n\\n\\n\"\n"},
};
// End of Chromium cases

// Chromium cases: whole input
constexpr TreeCase kWholeInputCases[] = {
    {"empty", "",
     "<html>\n"
     "  <head>\n"
     "  <body>\n"},
    {"only text", "x",
     "<html>\n"
     "  <head>\n"
     "  <body>\n"
     "    \"x\"\n"},
    {"a frameset page", "<html><frameset><frame src=a><frame src=b></frameset></html>",
     "<html>\n"
     "  <head>\n"
     "  <frameset>\n"
     "    <frame src=\"a\">\n"
     "    <frame src=\"b\">\n"},
    {"a frameset replaces a body", "<html><p><frameset><frame src=a></frameset>",
     "<html>\n"
     "  <head>\n"
     "  <frameset>\n"
     "    <frame src=\"a\">\n"},
    {"text before a frameset", "<html>x<frameset><frame src=a></frameset>",
     "<html>\n"
     "  <head>\n"
     "  <body>\n"
     "    \"x\"\n"},
    {"a DOCTYPE keeps a table out of a paragraph", "<!DOCTYPE html><p>a<table>b",
     "<html>\n"
     "  <head>\n"
     "  <body>\n"
     "    <p>\n"
     "      \"a\"\n"
     "    \"b\"\n"
     "    <table>\n"},
    {"head and body written out",
     "<html><head><title>t</title></head>\r\n<body><p>x</p></body></html>",
     "<html>\n"
     "  <head>\n"
     "    <title>\n"
     "      \"t\"\n"
     "  \"\\n\"\n"
     "  <body>\n"
     "    <p>\n"
     "      \"x\"\n"},
    {"white space before the head", " \r\n<html> <head> </head> <body>x",
     "<html>\n"
     "  <head>\n"
     "    \" \"\n"
     "  \" \"\n"
     "  <body>\n"
     "    \"x\"\n"},
    {"a tag cut off", "<p>a<font color=red",
     "<html>\n"
     "  <head>\n"
     "  <body>\n"
     "    <p>\n"
     "      \"a\"\n"},
    {"an attribute value cut off", "<p>a<b title=\"x",
     "<html>\n"
     "  <head>\n"
     "  <body>\n"
     "    <p>\n"
     "      \"a\"\n"},
    {"a comment cut off", "<p>a<!-- x",
     "<html>\n"
     "  <head>\n"
     "  <body>\n"
     "    <p>\n"
     "      \"a\"\n"},
    {"a reference cut off", "<p>a&am",
     "<html>\n"
     "  <head>\n"
     "  <body>\n"
     "    <p>\n"
     "      \"a&am\"\n"},
    {"an end tag cut off", "<p>a</",
     "<html>\n"
     "  <head>\n"
     "  <body>\n"
     "    <p>\n"
     "      \"a</\"\n"},
    {"a less-than sign at the end", "<p>a<",
     "<html>\n"
     "  <head>\n"
     "  <body>\n"
     "    <p>\n"
     "      \"a<\"\n"},
    {"a script cut off", "<script>x",
     "<html>\n"
     "  <head>\n"
     "    <script>\n"
     "      \"x\"\n"
     "  <body>\n"},
    {"a title cut off", "<title>x</tit",
     "<html>\n"
     "  <head>\n"
     "    <title>\n"
     "      \"x</tit\"\n"
     "  <body>\n"},
    {"CDATA cut off", "<svg><![CDATA[x",
     "<html>\n"
     "  <head>\n"
     "  <body>\n"
     "    <svg svg>\n"
     "      \"x\"\n"},
    {"a DOCTYPE cut off", "<!DOCTYPE html PUBLIC \"-//W3C",
     "<html>\n"
     "  <head>\n"
     "  <body>\n"},
    {"a textarea at the end", "<textarea>",
     "<html>\n"
     "  <head>\n"
     "  <body>\n"
     "    <textarea>\n"},
};
// End of Chromium cases

// A DOCTYPE and the compat mode Chromium gives its page.
class CompatMode : public testing::TestWithParam<TreeCase> {};

TEST_P(CompatMode, IsChromiums) {
    EXPECT_EQ(Parse(GetParam().html).quirksMode ? "BackCompat" : "CSS1Compat", GetParam().dump);
}

// Chromium cases: compat mode
constexpr TreeCase kDoctypeCases[] = {
    {"none", "<p>x", "BackCompat"},
    {"html", "<!DOCTYPE html><p>x", "CSS1Compat"},
    {"any case", "<!doctype HTML><p>x", "CSS1Compat"},
    {"legacy-compat", "<!DOCTYPE html SYSTEM \"about:legacy-compat\"><p>x", "CSS1Compat"},
    {"another name", "<!DOCTYPE htm><p>x", "BackCompat"},
    {"no name", "<!DOCTYPE><p>x", "BackCompat"},
    {"HTML 4.01 strict", "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\"><p>x", "CSS1Compat"},
    {"HTML 4.01 transitional without a system identifier",
     "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><p>x", "BackCompat"},
    {"HTML 4.01 transitional with one",
     "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
     "\"http://www.w3.org/TR/html4/loose.dtd\"><p>x",
     "CSS1Compat"},
    {"HTML 4.01 transitional with an empty one",
     "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"\"><p>x", "BackCompat"},
    {"HTML 4.01 frameset", "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\"><p>x",
     "BackCompat"},
    {"XHTML 1.0 transitional",
     "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
     "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\"><p>x",
     "CSS1Compat"},
    {"HTML 3.2", "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\"><p>x", "BackCompat"},
    {"public HTML", "<!DOCTYPE html PUBLIC \"HTML\"><p>x", "BackCompat"},
    {"IETF", "<!DOCTYPE html PUBLIC \"-//IETF//DTD HTML//EN\"><p>x", "BackCompat"},
    {"IBM system identifier",
     "<!DOCTYPE html SYSTEM \"http://www.ibm.com/data/dtd/v11/ibmxhtml1-transitional.dtd\"><p>x",
     "BackCompat"},
    {"W3O strict 3.0", "<!DOCTYPE html PUBLIC \"-//W3O//DTD W3 HTML Strict 3.0//EN//\"><p>x",
     "BackCompat"},
    {"a prefix in other case",
     "<!DOCTYPE html PUBLIC \"-//softquad software//dtd hotmetal pro "
     "6.0::19990601::extensions to html 4.0//EN\"><p>x",
     "BackCompat"},
    {"PUBLIC without an identifier", "<!DOCTYPE html PUBLIC><p>x", "BackCompat"},
    {"a bogus keyword", "<!DOCTYPE html bogus><p>x", "BackCompat"},
    {"bogus after the system identifier", "<!DOCTYPE html SYSTEM \"x\" bogus><p>x", "CSS1Compat"},
    {"after a comment and white space", "<!-- x --> <!DOCTYPE html><p>x", "CSS1Compat"},
    {"a double-byte character in the name", "<!DOCTYPE html\x83\x41><p>x", "BackCompat"},
};
// End of Chromium cases

INSTANTIATE_TEST_SUITE_P(Doctypes, CompatMode, testing::ValuesIn(kDoctypeCases));
INSTANTIATE_TEST_SUITE_P(Text, EditorTextTree, testing::ValuesIn(kTextCases));
INSTANTIATE_TEST_SUITE_P(References, EditorTextTree, testing::ValuesIn(kReferenceCases));
INSTANTIATE_TEST_SUITE_P(ShiftJis, EditorTextTree, testing::ValuesIn(kShiftJisCases));
INSTANTIATE_TEST_SUITE_P(ImpliedEnds, EditorTextTree, testing::ValuesIn(kImpliedEndCases));
INSTANTIATE_TEST_SUITE_P(Formatting, EditorTextTree, testing::ValuesIn(kFormattingCases));
INSTANTIATE_TEST_SUITE_P(Tables, EditorTextTree, testing::ValuesIn(kTableCases));
INSTANTIATE_TEST_SUITE_P(Select, EditorTextTree, testing::ValuesIn(kSelectCases));
INSTANTIATE_TEST_SUITE_P(RawText, EditorTextTree, testing::ValuesIn(kRawTextCases));
INSTANTIATE_TEST_SUITE_P(Document, EditorTextTree, testing::ValuesIn(kDocumentCases));
INSTANTIATE_TEST_SUITE_P(Templates, EditorTextTree, testing::ValuesIn(kTemplateCases));
INSTANTIATE_TEST_SUITE_P(Foreign, EditorTextTree, testing::ValuesIn(kForeignCases));
INSTANTIATE_TEST_SUITE_P(Pages, WholeInputTree, testing::ValuesIn(kWholeInputCases));

}  // namespace
}  // namespace tintframe::html
