#pragma once

#include <string_view>

#include "legibility/html/document.h"
#include "text/ansi_encoder.h"
#include "text/code_page.h"

namespace tintframe::html {

// The tree a browser builds from `page`: bytes in the ANSI code page whose
// lead bytes `codePage` names, as the program writes the page (or any other
// HTML). A character reference becomes the code page's bytes through
// `encoder`; one the code page cannot hold stays as written.
Document ParseDocument(std::string_view page, const CodePage& codePage, const AnsiEncoder& encoder);

}  // namespace tintframe::html
