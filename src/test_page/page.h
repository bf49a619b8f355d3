#pragma once

#include <array>
#include <string>
#include <string_view>

#include "text/code_page.h"

namespace tintframe {

// What goes between the quotation marks of BACKGROUND: the image path as
// given, or, when `relative`, its path relative to the page with "/" for
// every "\" separator (trail bytes of double-byte characters stay as they are).
std::string ImageReference(std::string_view pagePath, std::string_view imagePath, bool relative,
                           const CodePage& cp);

// The page as the pieces it is written in, so the editor's megabytes are
// never copied into a page string: the head with the image reference, the
// editor's text as it stands, a CR LF when its last line has none, and the
// tail. `text` points into the editor's text, which must outlive the pieces.
struct PagePieces {
    std::string head;
    std::string_view text;
    std::string_view lineCloser;
    std::string_view tail;

    std::array<std::string_view, 4> Views() const { return {head, text, lineCloser, tail}; }
    std::size_t Size() const { return head.size() + text.size() + lineCloser.size() + tail.size(); }
};
PagePieces PageFor(std::string_view imageReference, std::string_view editorText);

// The same bytes as one string.
std::string PageTextForEditor(std::string_view imageReference, std::string_view editorText);

}  // namespace tintframe
