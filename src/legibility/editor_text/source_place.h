#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "legibility/page_walk/text_run.h"
#include "text/ansi_encoder.h"
#include "text/code_page.h"

namespace tintframe {

// The byte offset in `html` (the editor's HTML in the ANSI code page) of a
// 1-based line and column, counted as the runs count them: a line ends at
// CR LF, CR or LF, and a column is a character of the code page. None when
// the text has no such place (it changed since).
std::optional<std::size_t> OffsetOfPlace(std::string_view html, const CodePage& codePage,
                                         std::size_t line, std::size_t column);

// Where in the editor's own text (UTF-16) a run's colour is first set: its
// first spelling, or else its line and column. None when neither is there.
std::optional<std::size_t> PlaceInEditor(WideStringView editorText, const AnsiEncoder& encoder,
                                         const CodePage& codePage, const TextRun& run);

}  // namespace tintframe
