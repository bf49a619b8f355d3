#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "html_tree_dump.h"
#include "legibility/html/parse_document.h"
#include "shift_jis.h"
#include "shift_jis_encoder.h"
#include "test_page/page.h"

namespace tintframe::html {
namespace {

using namespace std::string_view_literals;

const test::ShiftJisTestEncoder kEncoder;

Document Parse(std::string_view page) {
    return ParseDocument(page, ShiftJisCodePage(), kEncoder);
}

std::string PageFor(std::string_view editorText) {
    return PageTextForEditor("bg.png", editorText);
}

// The elements of a name, in tree order.
std::vector<NodeId> Elements(const Document& document, std::string_view name) {
    std::vector<NodeId> found;
    for (NodeId id = 0; id < document.nodes.size(); ++id) {
        if (document[id].kind == Node::Kind::kElement && document[id].name == name) {
            found.push_back(id);
        }
    }
    return found;
}

// The first text node whose data starts with `start`.
const Node* Text(const Document& document, std::string_view start) {
    for (const Node& node : document.nodes) {
        if (node.kind == Node::Kind::kText && node.text.starts_with(start)) return &node;
    }
    return nullptr;
}

TEST(HtmlOffsets, ElementsStandWhereTheirStartTagDoes) {
    const std::string page =
        PageFor("<font color=\"red\">x</font>\r\n<P TITLE=a&amp;b class = 'c'>y");
    const Document document = Parse(page);
    const NodeId font = Elements(document, "font").at(0);
    EXPECT_EQ(document[font].offset, page.find("<font"));
    const NodeId p = Elements(document, "p").at(0);
    EXPECT_EQ(document[p].offset, page.find("<P"));
    // The page's own <HTML> and <BODY>; the head the <BODY> tag implies.
    EXPECT_EQ(document[document.HtmlElement()].offset, 0u);
    EXPECT_EQ(document[document.Body()].offset, page.find("<BODY"));
    EXPECT_EQ(document[Elements(document, "head").at(0)].offset, page.find("<BODY"));
}

TEST(HtmlOffsets, AttributeValuesAsWritten) {
    const std::string page =
        PageFor("<font color=\"red\">x</font><p title=a&amp;b class = 'c' hidden lang=\"\" dir=>y");
    const Document document = Parse(page);
    const Attribute* color = document[Elements(document, "font").at(0)].Find("color");
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->offset, page.find("red"));
    EXPECT_EQ(color->sourceLength, 3u);
    const Node& p = document[Elements(document, "p").at(0)];
    const Attribute* title = p.Find("title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->value, "a&b");
    EXPECT_EQ(title->offset, page.find("a&amp;b"));
    EXPECT_EQ(title->sourceLength, std::string_view("a&amp;b").size());
    EXPECT_EQ(p.Find("class")->offset, page.find("c'"));
    EXPECT_EQ(p.Find("class")->sourceLength, 1u);
    // No value: where the name ends, nothing long.
    EXPECT_EQ(p.Find("hidden")->offset, page.find("hidden") + 6);
    EXPECT_EQ(p.Find("hidden")->sourceLength, 0u);
    EXPECT_EQ(p.Find("lang")->offset, page.find("\"\"") + 1);
    EXPECT_EQ(p.Find("lang")->sourceLength, 0u);
    // The page's BACKGROUND, and one the body takes from a later <body>.
    const Node& body = document[document.Body()];
    EXPECT_EQ(body.Find("background")->offset, page.find("bg.png"));
    const std::string later = PageFor("x<body bgcolor=\"#FF0000\">");
    const Document merged = Parse(later);
    const Attribute* bgcolor = merged[merged.Body()].Find("bgcolor");
    ASSERT_NE(bgcolor, nullptr);
    EXPECT_EQ(bgcolor->offset, later.find("#FF0000"));
    EXPECT_EQ(bgcolor->sourceLength, 7u);
}

TEST(HtmlOffsets, TextWhereItsFirstCharacterComesFrom) {
    const std::string page = PageFor("<b>&amp;x</b><i>\r\nline</i><p>a<!--c-->b");
    const Document document = Parse(page);
    ASSERT_NE(Text(document, "&x"), nullptr);
    EXPECT_EQ(Text(document, "&x")->offset, page.find("&amp;x"));
    // The page's own first line ends: the body's first text is its CR LF.
    EXPECT_EQ(Text(document, "\n\n")->offset, page.find("\r\n\r\n", page.find("<BODY")));
    ASSERT_NE(Text(document, "\nline"), nullptr);  // the line end after <i> stays
    EXPECT_EQ(Text(document, "\nline")->offset, page.find("\r\nline"));
    EXPECT_EQ(Text(document, "b")->offset, page.find("b", page.find("-->")));
}

TEST(HtmlOffsets, ElementsTheParserMakesTakeTheirToken) {
    const std::string page = PageFor(
        "<table><tr><td>x</table>"
        "<font color=red><p>y</font>z"
        "<b>1<div>2</b>");
    const Document document = Parse(page);
    EXPECT_EQ(document[Elements(document, "tbody").at(0)].offset, page.find("<tr>"));
    // A font carried into the paragraph, and a b reopened in the div,
    // stand where their start tags do.
    for (const NodeId font : Elements(document, "font")) {
        EXPECT_EQ(document[font].offset, page.find("<font"));
    }
    ASSERT_EQ(Elements(document, "font").size(), 2u);
    for (const NodeId b : Elements(document, "b")) EXPECT_EQ(document[b].offset, page.find("<b>"));
    ASSERT_EQ(Elements(document, "b").size(), 2u);
    // An end tag with no start makes its element there.
    const std::string endP = PageFor("a</p>b");
    const Document withP = Parse(endP);
    EXPECT_EQ(withP[Elements(withP, "p").at(0)].offset, endP.find("</p>"));
    // Every element of the input without tags comes from the end of it.
    const Document empty = Parse("");
    for (const char* name : {"html", "head", "body"}) {
        EXPECT_EQ(empty[Elements(empty, name).at(0)].offset, 0u) << name;
    }
}

TEST(HtmlOffsets, TextFosteredBeforeATableKeepsItsPlace) {
    const std::string page = PageFor("<table>ab<tr><td>c</table>");
    const Document document = Parse(page);
    const Node* text = Text(document, "\n\nab");
    ASSERT_NE(text, nullptr);  // merged with the text before the table
    EXPECT_EQ(text->offset, page.find("\r\n\r\n", page.find("<BODY")));
    const std::string alone = PageFor("x<p><table>ab</table>");
    const Document other = Parse(alone);
    ASSERT_NE(Text(other, "ab"), nullptr);
    EXPECT_EQ(Text(other, "ab")->offset, alone.find("ab</table>"));
}

// What the code page cannot hold stays as the user wrote it.
struct KeptCase {
    const char* name;
    std::string_view html;
    std::string_view text;   // how the body's text starts after the page's line ends
    std::string_view title;  // of every title attribute
};

class ReferencesTheCodePageLacks : public testing::TestWithParam<KeptCase> {};

TEST_P(ReferencesTheCodePageLacks, StayAsWritten) {
    const Document document = Parse(PageFor(GetParam().html));
    const Node& body = document[document.Body()];
    ASSERT_NE(body.firstChild, kNoNode);
    const std::string_view text = document[body.firstChild].text;
    EXPECT_EQ(text.substr(0, 2 + GetParam().text.size()), "\n\n" + std::string(GetParam().text));
    for (const Node& node : document.nodes) {
        if (const Attribute* title = node.Find("title"); title != nullptr) {
            EXPECT_EQ(title->value, GetParam().title);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    ShiftJis, ReferencesTheCodePageLacks,
    testing::Values(KeptCase{"named", "&nbsp;&copy;&hearts;x", "&nbsp;&copy;&hearts;x\n", ""},
                    KeptCase{"without ;", "&copy &nbspx&times", "&copy &nbspx\x81\x7E\n", ""},
                    KeptCase{"numeric", "&#160;&#x80;&#0;&#xD800;&#x110000;x",
                             "&#160;&#x80;&#0;&#xD800;&#x110000;x\n", ""},
                    KeptCase{"in an attribute", "<p title=\"&copy;&times;&#0;\">", "",
                             "&copy;\x81\x7E&#0;"}));

TEST(HtmlReferences, DecodeWhereTheCodePageHoldsThem) {
    // UTF-8 holds every character; NUL in RCDATA and a zero reference are
    // U+FFFD, in UTF-8 or as a reference where the code page lacks it.
    const std::string page = PageFor("&nbsp;&#0;<title>a\0b</title>"sv);
    const Document utf8 = ParseDocument(page, ShiftJisCodePage(), SystemAnsiEncoder());
#ifndef _WIN32
    EXPECT_EQ(utf8[utf8[utf8.Body()].firstChild].text.substr(2, 5), "\xC2\xA0\xEF\xBF\xBD");
    EXPECT_EQ(utf8[utf8[Elements(utf8, "title").at(0)].firstChild].text,
              "a\xEF\xBF\xBD"
              "b");
#endif
    const Document sjis = Parse(page);
    EXPECT_EQ(sjis[sjis[Elements(sjis, "title").at(0)].firstChild].text, "a&#65533;b");
}

TEST(HtmlShiftJis, ALeadByteBeforeMarkupStandsAlone) {
    // A lead byte with "<" after it is no character; Chromium reads U+FFFD
    // and then the tag, as the tree does with the byte.
    const std::string page = PageFor("\x83<b>x</b>\x95");
    const Document document = Parse(page);
    ASSERT_EQ(Elements(document, "b").size(), 1u);
    EXPECT_EQ(document[document[Elements(document, "b").at(0)].firstChild].text, "x");
    EXPECT_NE(Text(document, "\n\n\x83"), nullptr);
    EXPECT_EQ(LinkFault(document, page.size()), "");
}

TEST(HtmlShiftJis, TrailBytesAreNeverMarkupInNamesAndValues) {
    // ソ and 表 end in "\", ア in "A": the A must not be lower-cased, and a
    // trail "]" must not end a CDATA section.
    const Document document = Parse(PageFor(
        "<p \x83\x41=\"\x83\x5C\" title=\x95\x5C>\x83\x41</p><svg><![CDATA[\x83]]]></svg>"));
    const Node& p = document[Elements(document, "p").at(0)];
    ASSERT_EQ(p.attributes.size(), 2u);
    EXPECT_EQ(p.attributes[0].name, "\x83\x41");
    EXPECT_EQ(p.attributes[0].value, sjis::kSo);
    EXPECT_EQ(p.attributes[1].value, sjis::kHyo);
    ASSERT_NE(document[Elements(document, "svg").at(0)].firstChild, kNoNode);
    EXPECT_EQ(document[document[Elements(document, "svg").at(0)].firstChild].text, "\x83]");
}

TEST(HtmlDocument, FindsTheHtmlAndBodyElements) {
    const Document document = Parse(PageFor("<p>x"));
    ASSERT_NE(document.HtmlElement(), kNoNode);
    EXPECT_TRUE(document[document.HtmlElement()].IsHtml("html"));
    ASSERT_NE(document.Body(), kNoNode);
    EXPECT_TRUE(document[document.Body()].IsHtml("body"));
    EXPECT_EQ(document[document.Body()].parent, document.HtmlElement());

    const std::string_view framesPage = "<html><frameset><frame src=a></frameset>";
    const Document frames = Parse(framesPage);
    EXPECT_NE(frames.HtmlElement(), kNoNode);
    EXPECT_EQ(frames.Body(), kNoNode);
    EXPECT_EQ(LinkFault(frames, framesPage.size()), "");

    // The body a frameset replaced is no longer in the tree.
    const std::string_view replacedPage = "<html><p><frameset><frame></frameset>";
    const Document replaced = Parse(replacedPage);
    EXPECT_EQ(LinkFault(replaced, replacedPage.size()), "");
    EXPECT_EQ(replaced.Body(), kNoNode);
    EXPECT_TRUE(Elements(replaced, "body").empty());
}

TEST(HtmlDocument, FindsAttributesCaseBlindOnHtmlElementsOnly) {
    const Document document =
        Parse(PageFor("<font Color=red COLOR=blue><svg viewBox=\"0 0 1 1\" fill=red>"));
    const Node& font = document[Elements(document, "font").at(0)];
    ASSERT_NE(font.Find("COLOR"), nullptr);
    EXPECT_EQ(font.Find("color")->value, "red");
    EXPECT_EQ(font.Find("size"), nullptr);
    const Node& svg = document[Elements(document, "svg").at(0)];
    ASSERT_NE(svg.Find("viewBox"), nullptr);
    EXPECT_EQ(svg.Find("viewbox"), nullptr);
    EXPECT_NE(svg.Find("fill"), nullptr);
    EXPECT_EQ(document[document.Body()].Find("BACKGROUND")->value, "bg.png");
}

TEST(HtmlDocument, MarksTemplateContents) {
    const Document document =
        Parse(PageFor("<template id=t><p>a<template><b>b</b></template></template><i>c</i>"));
    const NodeId outer = Elements(document, "template").at(0);
    EXPECT_FALSE(document[outer].inTemplateContents);
    for (NodeId id = 0; id < document.nodes.size(); ++id) {
        bool inside = false;
        for (NodeId up = document[id].parent; up != kNoNode; up = document[up].parent) {
            if (document[up].IsHtml("template")) inside = true;
        }
        EXPECT_EQ(document[id].inTemplateContents, inside) << id;
    }
    EXPECT_TRUE(document[Elements(document, "b").at(0)].inTemplateContents);
    EXPECT_FALSE(document[Elements(document, "i").at(0)].inTemplateContents);
}

TEST(HtmlDocument, NodesFollowTreeOrder) {
    // Fostering and misnesting make nodes before those made earlier.
    const std::string page =
        PageFor("<table>a<b>b<tr><td>c</table><font><p>d</font><template><td>e</template>");
    const Document document = Parse(page);
    EXPECT_EQ(LinkFault(document, page.size()), "");
}

TEST(HtmlDocument, NestsAsDeepAsChromiumDoes) {
    // Checked against Chromium: past 512 open elements, an element goes
    // beside the current node; text still goes into it.
    std::string html;
    for (int i = 0; i < 600; ++i) html += "<div>";
    html += "x";
    const Document document = Parse(PageFor(html));
    std::size_t deepest = 0;
    std::size_t atDeepest = 0;
    for (const NodeId div : Elements(document, "div")) {
        std::size_t depth = 0;
        for (NodeId up = document[div].parent; up != kNoNode; up = document[up].parent) ++depth;
        if (depth > deepest) {
            deepest = depth;
            atDeepest = 0;
        }
        if (depth == deepest) ++atDeepest;
    }
    // html at depth 1, body at 2, the divs from 3: 510 nested, then 90
    // side by side at depth 513.
    EXPECT_EQ(deepest, 513u);
    EXPECT_EQ(atDeepest, 90u);
    const Node* text = Text(document, "x");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(document[text->parent].nextSibling, kNoNode);  // the last div
    EXPECT_EQ(Elements(document, "div").size(), 600u);
}

TEST(HtmlDocument, TextAndAttributesGrowOverManyTags) {
    // Text fostered before a table gathers in one node while the cells take
    // theirs, and each later <body> lends the body its new attributes, as
    // the tree tables show for a few; here for many, in any order of storage.
    constexpr int kCount = 500;
    std::string html = "<table><tr>";
    for (int i = 0; i < kCount; ++i) {
        html += "<td>c" + std::to_string(i) + "</td>d";
        html += "<body a" + std::to_string(i) + "=v" + std::to_string(i) + ">";
    }
    html += "</table>";
    const Document document = Parse(PageFor(html));

    const std::vector<NodeId> tables = Elements(document, "table");
    ASSERT_EQ(tables.size(), 1u);
    const Node& before = document[document[tables[0]].previousSibling];
    ASSERT_EQ(before.kind, Node::Kind::kText);
    EXPECT_TRUE(before.text.ends_with(std::string(kCount, 'd'))) << before.text;

    const std::vector<NodeId> cells = Elements(document, "td");
    ASSERT_EQ(cells.size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i) {
        const Node& cell = document[cells[i]];
        ASSERT_NE(cell.firstChild, kNoNode);
        EXPECT_EQ(document[cell.firstChild].text, "c" + std::to_string(i));
    }

    const Node& body = document[document.Body()];
    for (int i = 0; i < kCount; ++i) {
        const Attribute* attribute = body.Find("a" + std::to_string(i));
        ASSERT_NE(attribute, nullptr) << i;
        EXPECT_EQ(attribute->value, "v" + std::to_string(i));
    }
}

}  // namespace
}  // namespace tintframe::html
