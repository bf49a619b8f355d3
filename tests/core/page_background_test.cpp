// The colour behind the page's image, as headless Chromium painted each of
// these bodies inside the page the program writes.
#include "legibility/page_background.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "shift_jis.h"

namespace tintframe {
namespace {

struct BackgroundCase {
    std::string what;
    std::string html;
    std::uint32_t shown;  // 0xRRGGBB
};

void PrintTo(const BackgroundCase& c, std::ostream* os) {
    *os << c.what << ": " << sjis::Escaped(c.html);
}

class PageBackgroundTable : public testing::TestWithParam<BackgroundCase> {};

TEST_P(PageBackgroundTable, IsTheColourTheBrowserPaintsBehindTheImage) {
    EXPECT_EQ(HexText(PageBackground(GetParam().html, ShiftJisCodePage())),
              HexText(Unpacked(GetParam().shown)));
}

INSTANTIATE_TEST_SUITE_P(
    Body, PageBackgroundTable,
    testing::Values(BackgroundCase{"nothing set", "<P>text", 0xFFFFFF},
                    BackgroundCase{"BGCOLOR", "<BODY BGCOLOR=#336699>", 0x336699},
                    BackgroundCase{"a name, quoted", "<BODY BGCOLOR=\"navy\">", 0x000080},
                    BackgroundCase{"without #, any case", "<body bgcolor=ff8000>", 0xFF8000},
                    BackgroundCase{"after text", "<P><BODY BGCOLOR=#00FF00>", 0x00FF00},
                    BackgroundCase{"the first BGCOLOR counts",
                                   "<BODY BGCOLOR=red>a<BODY BGCOLOR=blue>", 0xFF0000},
                    BackgroundCase{"a later one where the first had none",
                                   "<BODY TEXT=red>a<BODY BGCOLOR=blue>", 0x0000FF},
                    BackgroundCase{"an empty BGCOLOR sets nothing", "<BODY BGCOLOR=\"\">",
                                   0xFFFFFF},
                    BackgroundCase{"a table's and a cell's are not the page's",
                                   "<TABLE BGCOLOR=red><TR><TD BGCOLOR=blue>a</TABLE>", 0xFFFFFF},
                    BackgroundCase{"in a comment", "<!-- <BODY BGCOLOR=red> -->", 0xFFFFFF}));

INSTANTIATE_TEST_SUITE_P(
    Style, PageBackgroundTable,
    testing::Values(
        BackgroundCase{"a style wins over BGCOLOR",
                       "<BODY BGCOLOR=red STYLE=\"background-color: #00ff00\">", 0x00FF00},
        BackgroundCase{"also from a later <BODY>",
                       "<BODY BGCOLOR=red><BODY style=\"background-color:blue\">", 0x0000FF},
        BackgroundCase{"transparent leaves white",
                       "<BODY BGCOLOR=red style=\"background-color: transparent\">", 0xFFFFFF},
        BackgroundCase{"inherit takes the root's: none",
                       "<BODY BGCOLOR=red style=\"background-color: inherit\">", 0xFFFFFF},
        BackgroundCase{"a text colour is not a background",
                       "<BODY BGCOLOR=red style=\"color: blue\">", 0xFF0000},
        BackgroundCase{"!important before a later plain one",
                       "<BODY style=\"background-color: red !important; background-color: blue\">",
                       0xFF0000},
        // Read as Shift-JIS, as a Japanese system reads the page.
        BackgroundCase{"after a Shift-JIS name ending in a backslash byte",
                       "<BODY style=\"font-family:'" + sjis::kSo + "'; background-color: #00f\">",
                       0x0000FF}));

}  // namespace
}  // namespace tintframe
