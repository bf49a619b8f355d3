#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "legibility/colour/rgba.h"
#include "legibility/page_walk/backing.h"

namespace tintframe {

// A stretch of the editor's HTML: where a value that sets a colour is written.
struct SourceSpan {
    std::size_t offset = 0;
    std::size_t length = 0;

    friend bool operator==(const SourceSpan&, const SourceSpan&) = default;
};

// One colour of drawn text over one backing at one of WCAG's two size
// classes. Runs come in the order of the first text drawn so.
struct TextRun {
    Rgba colour;
    Backing backing;
    bool large = false;  // at least 24 px, or at least 18.66 px and bold
    // The first characters of the text drawn so, white space collapsed, as
    // bytes in the ANSI code page (a character it cannot hold stays a
    // numeric character reference).
    std::string sample;
    // 1-based line and column in the editor's HTML of the first place this
    // colour is set; where nothing in the editor sets it (the browser's own
    // black or link blue), the first text drawn in it.
    std::size_t line = 0;
    std::size_t column = 0;
    // Every value in the editor's HTML that this run's colour comes from,
    // in source order: what a replacement of the colour must rewrite.
    std::vector<SourceSpan> spellings;
};

}  // namespace tintframe
