#include "test_page/page.h"
#include "reference_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shift_jis.h"

namespace tintframe {
namespace {

using sjis::kHyo;
using sjis::kSo;

struct ReferenceCase {
    std::string page;
    std::string image;
    bool relative;
    std::string expected;
};

void PrintTo(const ReferenceCase& c, std::ostream* os) {
    *os << sjis::Escaped(c.page) << " -> " << sjis::Escaped(c.image)
        << (c.relative ? " relative" : " full");
}

class ImageReferenceTable : public testing::TestWithParam<ReferenceCase> {};

TEST_P(ImageReferenceTable, FullOrRelativeWithSlashes) {
    const auto& c = GetParam();
    EXPECT_EQ(ImageReference(c.page, c.image, c.relative, ShiftJisCodePage()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ImageReferenceTable,
    testing::Values(
        ReferenceCase{"C:\\Tools\\test.htm", "C:\\Tools\\img\\wall.gif", true, "img/wall.gif"},
        ReferenceCase{"C:\\Tools\\test.htm", "C:\\Tools\\img\\wall.gif", false,
                      "C:\\Tools\\img\\wall.gif"},
        ReferenceCase{"C:\\site\\pages\\test.htm", "C:\\site\\img\\bg.gif", true, "../img/bg.gif"},
        ReferenceCase{"C:\\site\\test.htm", "D:\\pics\\wall.gif", true, "D:/pics/wall.gif"},
        ReferenceCase{"C:\\site\\test.htm", "\\\\srv\\share\\bg.gif", true, "//srv/share/bg.gif"},
        // The trail byte 0x5C of 表 and ソ is part of the character, not a "\".
        ReferenceCase{"C:\\site\\test.htm", "C:\\site\\" + kHyo + "\\" + kSo + ".gif", true,
                      kHyo + "/" + kSo + ".gif"},
        ReferenceCase{"C:\\site\\test.htm", "D:\\" + kHyo + "\\bg.gif", true,
                      "D:/" + kHyo + "/bg.gif"},
        ReferenceCase{"C:\\site\\test.htm", "C:\\" + kHyo + "\\bg.gif", false,
                      "C:\\" + kHyo + "\\bg.gif"}));

struct LinesCase {
    std::string text;
    std::vector<std::string> lines;
};

void PrintTo(const LinesCase& c, std::ostream* os) {
    *os << sjis::Escaped(c.text);
}

class EditorLinesTable : public testing::TestWithParam<LinesCase> {};

TEST_P(EditorLinesTable, SplitsAtCrLfOnly) {
    EXPECT_EQ(reference::EditorLines(GetParam().text), GetParam().lines);
}

// The page made from the editor's text whole is the page of its lines.
TEST_P(EditorLinesTable, PageTextForEditorIsThePageOfTheLines) {
    EXPECT_EQ(PageTextForEditor("bg.gif", GetParam().text),
              reference::PageText("bg.gif", GetParam().lines));
}

INSTANTIATE_TEST_SUITE_P(
    Table, EditorLinesTable,
    testing::Values(LinesCase{"", {}}, LinesCase{"a", {"a"}}, LinesCase{"a\r\n", {"a"}},
                    LinesCase{"a\r\nb", {"a", "b"}}, LinesCase{"a\r\nb\r\n", {"a", "b"}},
                    LinesCase{"\r\n", {""}}, LinesCase{"\r\n\r\n", {"", ""}},
                    LinesCase{"a\r\n\r\n", {"a", ""}}, LinesCase{"\r\na", {"", "a"}},
                    // A lone CR or LF is no line break in the editor.
                    LinesCase{"a\nb\rc\r\n", {"a\nb\rc"}}, LinesCase{"a\r", {"a\r"}},
                    LinesCase{"a\n", {"a\n"}}, LinesCase{"a\r\r\nb", {"a\r", "b"}},
                    LinesCase{kHyo + "\r\n", {kHyo}}));

TEST(EditorLinesLong, KeepsLongLinesWhole) {
    const std::string longLine(100000, 'x');
    const std::string text = "<P>\r\n" + longLine + "\r\n</P>";
    EXPECT_EQ(reference::EditorLines(text), (std::vector<std::string>{"<P>", longLine, "</P>"}));
}

TEST(PageTextBytes, WrapsTheBodyLinesInThePage) {
    EXPECT_EQ(reference::PageText("img/wall.gif", {"<H1>Hi</H1>", "", "x"}),
              "<HTML>\r\n"
              "\r\n"
              "<BODY BACKGROUND=\"img/wall.gif\" >\r\n"
              "\r\n"
              "<H1>Hi</H1>\r\n"
              "\r\n"
              "x\r\n"
              "</BODY>\r\n"
              "</HTML>\r\n");
}

TEST(PageTextBytes, EmptyEditorGivesSixLines) {
    const std::string page = reference::PageText("C:\\pics\\wall.gif", reference::EditorLines(""));
    EXPECT_EQ(page,
              "<HTML>\r\n\r\n<BODY BACKGROUND=\"C:\\pics\\wall.gif\" >\r\n\r\n</BODY>\r\n"
              "</HTML>\r\n");
    EXPECT_EQ(reference::EditorLines(page).size(), 6u);
}

TEST(PageTextBytes, KeepsBytesAsTheyAreWithoutEscaping) {
    const std::string reference = "a\"b<" + kHyo;
    const std::vector<std::string> body = {kSo + "&<>", std::string("nul\0byte", 8)};
    EXPECT_EQ(reference::PageText(reference, body),
              "<HTML>\r\n\r\n<BODY BACKGROUND=\"" + reference + "\" >\r\n\r\n" + body[0] + "\r\n" +
                  body[1] + "\r\n</BODY>\r\n</HTML>\r\n");
}

// The editor's text comes back unchanged, line for line, inside the page.
TEST(PageTextBytes, EditorTextRoundTrips) {
    const std::string text = "one\r\n\r\n" + std::string(5000, 'y') + "\r\nlast";
    const std::string head = "<HTML>\r\n\r\n<BODY BACKGROUND=\"bg.gif\" >\r\n\r\n";
    const std::string tail = "</BODY>\r\n</HTML>\r\n";
    for (const std::string& page : {reference::PageText("bg.gif", reference::EditorLines(text)),
                                    PageTextForEditor("bg.gif", text)}) {
        ASSERT_EQ(page.substr(0, head.size()), head);
        ASSERT_EQ(page.substr(page.size() - tail.size()), tail);
        EXPECT_EQ(page.substr(head.size(), page.size() - head.size() - tail.size()), text + "\r\n");
    }
}

}  // namespace
}  // namespace tintframe
