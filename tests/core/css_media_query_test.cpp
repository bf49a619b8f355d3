// Media queries against a screen of a given size, by the table that
// headless Chromium also answers (tests/browser/check_css_cases.sh).
#include "legibility/css/media_query.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "css_test_page.h"
#include "legibility/css/tokenizer.h"
#include "text/code_page.h"

namespace tintframe::css {
namespace {

constexpr std::string_view kTable =
#include "css_media_cases.inc"
    ;

bool Holds(const std::string& query, const MediaContext& media) {
    const TokenList tokens = Tokenize(query, ShiftJisCodePage());
    const SyntaxParser syntax(tokens);
    return MediaQueryListMatches(syntax, syntax.All(), media);
}

TEST(MediaQueryTable, HoldsWhereChromiumSaysSo) {
    int checked = 0;
    const std::regex size(R"(at (\d+)x(\d+)(?: on (\d+)x(\d+))?)");
    for (const testing::TableCase& c : testing::ReadTable(kTable)) {
        MediaContext media;
        std::smatch found;
        if (std::regex_search(c.what, found, size)) {
            media.width = std::stoi(found[1]);
            media.height = std::stoi(found[2]);
            if (found[3].matched) {
                media.deviceWidth = std::stoi(found[3]);
                media.deviceHeight = std::stoi(found[4]);
            }
        }
        for (const std::string& line : c.lines) {
            if (line.size() < 2 || (line[0] != 'T' && line[0] != 'F')) continue;
            const std::string query = line.substr(2);
            EXPECT_EQ(Holds(query, media), line[0] == 'T') << c.what << " | " << query;
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);  // the table was read
}

TEST(MediaQueries, AnEmptyListHolds) {
    EXPECT_TRUE(Holds("", MediaContext{}));
    EXPECT_TRUE(Holds(" /* */ ", MediaContext{}));
}

TEST(MediaQueries, TheViewportDecidesTheSizes) {
    const MediaContext narrow{320, 480};
    EXPECT_TRUE(Holds("(max-width: 20em) and (orientation: portrait)", narrow));
    EXPECT_FALSE(Holds("(min-width: 321px)", narrow));
    // Without a screen of its own, the device is the viewport.
    EXPECT_TRUE(Holds("(device-width: 320px) and (device-height: 480px)", narrow));
}

}  // namespace
}  // namespace tintframe::css
