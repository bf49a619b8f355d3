// Style sheets read as a whole: which declarations reach an element, in
// which order, by the table that headless Chromium also answers
// (tests/browser/check_css_cases.sh), with a cascade of `color` alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "css_test_page.h"
#include "legibility/css/style_sheet.h"
#include "text/code_page.h"

namespace tintframe::css {
namespace {

constexpr std::string_view kTable =
#include "css_cascade_cases.inc"
    ;

PseudoElement PseudoElementNamed(std::string_view name) {
    if (name == "before") return PseudoElement::kBefore;
    if (name == "after") return PseudoElement::kAfter;
    if (name == "placeholder") return PseudoElement::kPlaceholder;
    if (name == "marker") return PseudoElement::kMarker;
    if (name == "first-letter") return PseudoElement::kFirstLetter;
    if (name == "first-line") return PseudoElement::kFirstLine;
    ADD_FAILURE() << "no pseudo-element " << name;
    return PseudoElement::kOther;
}

TEST(CascadeTable, GivesTheColoursChromiumGives) {
    int checked = 0;
    for (const testing::TableCase& c : testing::ReadTable(kTable)) {
        std::string fragment;
        std::string css;
        std::string expectations;
        bool inCss = false;
        for (const std::string& line : c.lines) {
            if (line == "---") {
                inCss = true;
            } else if (line.starts_with("=== ")) {
                expectations = line.substr(4);
            } else {
                std::string& part = inCss ? css : fragment;
                part += (part.empty() ? "" : "\n") + line;
            }
        }
        const html::Document page = testing::BuildPage(fragment, css, c.quirks);
        StyleSheetSet sheets(page, ShiftJisCodePage(), MediaContext{});
        // The sheet's <style>, whose parent an @scope without a prelude scopes to.
        html::NodeId style = html::kNoNode;
        for (const html::NodeId element : testing::Elements(page)) {
            if (page[element].name == "style" && style == html::kNoNode) style = element;
        }
        sheets.Add(css, 0, Origin::kAuthor, style);
        std::size_t pos = 0;
        while (pos < expectations.size()) {
            const std::size_t space = std::min(expectations.find(' ', pos), expectations.size());
            const std::string pair = expectations.substr(pos, space - pos);
            pos = space + 1;
            const std::size_t equals = pair.find('=');
            // "b::before": the pseudo-element of the element b.
            const std::string target = pair.substr(0, equals);
            const std::size_t colons = target.find("::");
            const std::string id = target.substr(0, colons);
            const PseudoElement pseudo = colons == std::string::npos
                                             ? PseudoElement::kNone
                                             : PseudoElementNamed(target.substr(colons + 2));
            const int red = std::stoi(pair.substr(equals + 1));
            EXPECT_EQ(testing::ColourOf(sheets, page, testing::ElementById(page, id),
                                        LinkState::kUnvisited, pseudo),
                      red)
                << c.what << " | " << target;
            ++checked;
        }
    }
    EXPECT_GT(checked, 50);  // the table was read
}

}  // namespace
}  // namespace tintframe::css
