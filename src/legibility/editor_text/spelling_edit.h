#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "legibility/page_walk/text_run.h"
#include "text/ansi_encoder.h"

namespace tintframe {

// One edit of the editor's own text that rewrites every spelling of a
// colour at once, so that a single undo takes it back: the characters from
// `from` to `to` (UTF-16 indices) become `text`.
struct SpellingEdit {
    std::size_t from = 0;
    std::size_t to = 0;
    WideString text;
};

// Rewrites each of `spellings` (places in the page's bytes of the editor's
// text, that is ToAnsiText(editorText), in order and apart) as `colour`,
// ASCII such as "#1A2B3C". None when there is nothing to rewrite or a place
// lies outside the text (the text changed since it was read).
std::optional<SpellingEdit> RewriteSpellings(WideStringView editorText, const AnsiEncoder& encoder,
                                             std::span<const SourceSpan> spellings,
                                             std::string_view colour);

}  // namespace tintframe
