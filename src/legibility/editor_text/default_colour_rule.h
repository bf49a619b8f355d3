#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "legibility/colour/rgb.h"
#include "legibility/page_walk/page_colours.h"
#include "text/ansi_encoder.h"
#include "text/code_page.h"

namespace tintframe {

// A colour no HTML sets is the browser's own: black for text, blue and
// purple for links. What sets it instead is a rule of its own, added as a
// style element at the start of the editor's HTML. Its selector is wrapped
// in :where() so it counts nothing, and it stands before every style sheet
// of the page's: any rule the page has wins over it.
struct DefaultColourRule {
    // The rule, ":where(a:link) { color: #1A2B3C; }".
    std::string css;
    // What goes before the editor's HTML: the rule in a style element and
    // a line break.
    std::string element;
    // The same default over the same backing at the other size class of
    // text changes too (headings, say): the same text, in the same colour.
    bool otherSizeToo = false;
};

struct DefaultColourPlan {
    std::optional<DefaultColourRule> rule;
    // Why there is none, in UTF-8 for the user.
    std::string whyNotUtf8;
};

// The least rule that gives `run` (a row of `editorHtml`, bytes in the ANSI
// code page, whose colour nothing in it sets) the colour `colour`, checked
// by reading the page again with the rule added: the row must take the new
// colour whole, and no other text may change but the same default over the
// same backing at the other size class. None, and why, where no such rule is.
DefaultColourPlan PlanDefaultColourRule(std::string_view editorHtml, const CodePage& codePage,
                                        const AnsiEncoder& encoder, const TextRun& run, Rgb colour,
                                        ViewportSize viewport = {});

}  // namespace tintframe
