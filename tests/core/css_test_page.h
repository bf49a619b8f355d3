#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "legibility/css/style_sheet.h"
#include "legibility/html/document.h"

// Pages for the style sheet tests, and the tables of cases that
// tests/browser/check_css_cases.sh also shows to headless Chromium.
namespace tintframe::css::testing {

// The tree the HTML parser builds for
//   <!DOCTYPE html><html><head><style>css</style></head><body>FRAGMENT</body></html>
// (without the DOCTYPE in quirks mode), as check_css_cases.sh shows the
// same page to Chromium.
html::Document BuildPage(std::string_view fragment, std::string_view css, bool quirks);

// The elements in tree order, and one by its id.
std::vector<html::NodeId> Elements(const html::Document& document);
html::NodeId ElementById(const html::Document& document, std::string_view id);
// An element's id, or its local name when it has none.
std::string NameOf(const html::Document& document, html::NodeId element);

// The red channel of the colour an element's text takes, by a cascade of
// `color` alone that needs no more than the tables' sheets: values are
// "rgb(N, ...)", a property not set inherits, the root starts black.
// With a pseudo-element, that one's colour: its own rules', else its
// element's.
int ColourOf(const StyleSheetSet& sheets, const html::Document& document, html::NodeId element,
             LinkState link = LinkState::kUnvisited,
             PseudoElement pseudoElement = PseudoElement::kNone);

// One case of a table file (see the .inc files): a heading line "### what",
// an optional "(quirks)" after it, then lines up to the next heading.
struct TableCase {
    std::string what;
    bool quirks = false;
    std::vector<std::string> lines;
};
std::vector<TableCase> ReadTable(std::string_view text);

}  // namespace tintframe::css::testing
