#pragma once

#include <string_view>

#include "legibility/colour/rgb.h"
#include "text/code_page.h"

namespace tintframe {

// The colour the page's image is drawn over, and so what its transparent
// pixels show, from the editor's HTML (bytes in the ANSI code page): a
// `background-color` in a <BODY>'s style attribute, else its BGCOLOR, else
// white. Browsers add the attributes of a <BODY> in the page to the page's
// own body unless it has them already, so the first of each counts; a style
// wins over BGCOLOR. A value that is not an opaque colour we can read
// (`transparent`, a translucent colour, an unknown word) leaves white, as
// `transparent` does; the page's <HTML> element and style sheets are not read.
Rgb PageBackground(std::string_view html, const CodePage& codePage);

}  // namespace tintframe
