#pragma once

#include <optional>
#include <vector>

#include "legibility/colour/rgba.h"

#include "legibility/css/style_sheet.h"
#include "legibility/html/document.h"
#include "text/code_page.h"

namespace tintframe::css {

// The HTML Standard's presentational hints that decide colour, backing and
// size: FONT COLOR and SIZE; BODY TEXT, BGCOLOR and BACKGROUND; BGCOLOR and
// BACKGROUND on tables, rows and cells; BODY LINK and VLINK on links in the
// matching state; SVG's presentation attributes; MathML's mathcolor and
// mathbackground. Each becomes a declaration whose value span is the
// attribute's value, appended to `out`; a legacy colour comes already read.
struct Hint {
    Declaration declaration;
    std::optional<Rgba> colour;
};
void AppendPresentationalHints(const html::Document& document, html::NodeId element,
                               LinkState state, const CodePage& codePage, std::vector<Hint>& out);

}  // namespace tintframe::css
