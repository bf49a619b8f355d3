#include "legibility/html/parse_document.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "html_tree_cases.h"
#include "html_tree_dump.h"
#include "shift_jis_encoder.h"
#include "test_page/page.h"

namespace tintframe::html {
namespace {

using test::TreeCase;

const test::ShiftJisTestEncoder kEncoder;

const test::TreeCases kFiles = test::LoadTreeCases();

// tests/core/html_tree/: each input and the tree headless Chromium builds from
// it (or the compat mode it gives the page).
class HtmlTree : public testing::TestWithParam<TreeCase> {};

TEST_P(HtmlTree, IsWhatChromiumBuilds) {
    const TreeCase& c = GetParam();
    // An editor text is written into the page the program writes around it.
    const std::string page = c.editorText ? PageTextForEditor("bg.png", c.html) : c.html;
    const Document document = ParseDocument(page, ShiftJisCodePage(), kEncoder);
    if (c.compatMode) {
        EXPECT_EQ(document.quirksMode ? "BackCompat" : "CSS1Compat", c.expected);
        return;
    }
    EXPECT_EQ(test::TreeFileForm(DumpTree(document)), c.expected);
    EXPECT_EQ(LinkFault(document, page.size()), "");
    if (c.editorText) {
        EXPECT_TRUE(document.quirksMode);
    }
}

std::string CaseName(const testing::TestParamInfo<TreeCase>& info) {
    std::string name;
    for (const char c : info.param.file)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name + "_" + std::to_string(info.param.line);
}

INSTANTIATE_TEST_SUITE_P(Files, HtmlTree, testing::ValuesIn(kFiles.cases), CaseName);

TEST(HtmlTreeFiles, AreReadWhole) {
    EXPECT_EQ(kFiles.faults, std::vector<std::string>());
    // Both kinds of input, and both kinds of expectation, are there.
    const auto count = [](auto wanted) {
        std::size_t n = 0;
        for (const TreeCase& c : kFiles.cases) n += wanted(c) ? 1 : 0;
        return n;
    };
    EXPECT_GT(count([](const TreeCase& c) { return c.editorText; }), 0u);
    EXPECT_GT(count([](const TreeCase& c) { return !c.editorText && !c.compatMode; }), 0u);
    EXPECT_GT(count([](const TreeCase& c) { return c.compatMode; }), 0u);
}

}  // namespace
}  // namespace tintframe::html
