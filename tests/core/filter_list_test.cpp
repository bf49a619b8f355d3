#include "ui/portable/filter_list.h"

#include <gtest/gtest.h>

#include <string>

#include "text/code_page.h"

namespace tintframe::ui {
namespace {

TEST(DialogFilterTest, BarsBecomeZerosAndTwoZerosEndTheList) {
    using namespace std::string_literals;
    const CodePage& sjis = ShiftJisCodePage();
    EXPECT_EQ(DialogFilter("InternetExplorer|*.exe", sjis), "InternetExplorer\0*.exe\0\0"s);
    EXPECT_EQ(DialogFilter("HTML(*.htm)|*.htm|HTML(*.html)|*.html", sjis),
              "HTML(*.htm)\0*.htm\0HTML(*.html)\0*.html\0\0"s);
    EXPECT_EQ(DialogFilter("", sjis), "");
}

TEST(DialogFilterTest, ATrailByteThatLooksLikeABarStaysInItsCharacter) {
    using namespace std::string_literals;
    // "画像" then the minus sign 0x81 0x7C, in Shift-JIS.
    EXPECT_EQ(DialogFilter("\x89\xe6\x91\x9c\x81\x7c|*.png", ShiftJisCodePage()),
              "\x89\xe6\x91\x9c\x81\x7c\0*.png\0\0"s);
}

}  // namespace
}  // namespace tintframe::ui
