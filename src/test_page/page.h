#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/code_page.h"

namespace tintframe {

// What goes between the quotation marks of BACKGROUND: the image path as
// given, or, when `relative`, its path relative to the page with "/" for
// every "\" separator (trail bytes of double-byte characters stay as they are).
std::string ImageReference(std::string_view pagePath, std::string_view imagePath, bool relative,
                           const CodePage& cp);

// The editor's text as lines, divided at CR LF. The empty line after a final
// line break is not a line. Lines are kept whole, whatever their length.
std::vector<std::string> EditorLines(std::string_view text);

// The bytes of the page file: the HTML and BODY lines around `bodyLines`,
// each line ended by CR LF, the last one too.
std::string PageText(std::string_view imageReference, const std::vector<std::string>& bodyLines);

// The same bytes as PageText over EditorLines(editorText), made without
// dividing the text: it goes into the page whole, with a CR LF added when
// its last line has none.
std::string PageTextForEditor(std::string_view imageReference, std::string_view editorText);

}  // namespace tintframe
