#pragma once

#include <vector>

#include "legibility/css/style_sheet.h"
#include "legibility/html/document.h"
#include "legibility/page_walk/unread.h"
#include "text/code_page.h"

namespace tintframe {

// Adds the page's style sheets to `sheets` in the order the browser takes
// them (its own sheet, its quirks sheet for a page in quirks mode, then each
// <style> in tree order, with its media attribute) and says, each once in
// the order met, what the page asks for that cannot be read here: @import,
// <link rel=stylesheet>, scripts.
std::vector<Unread> AddPageStyleSheets(const html::Document& document, css::StyleSheetSet& sheets);

// Whether a <script> runs: a JavaScript type or module, with a source or
// some code.
bool ScriptRuns(const html::Document& document, html::NodeId script);

}  // namespace tintframe
