#pragma once

#include <string_view>
#include <vector>

#include "legibility/colour/rgb.h"
#include "legibility/page_colours.h"
#include "text/code_page.h"

namespace tintframe {

// The text colours of the editor's HTML, each once, in order of first
// appearance. `html` is the editor's text as bytes in the ANSI code page;
// markup is ASCII, and `codePage` keeps the trail bytes of double-byte
// characters from being read as CSS.
//
// - A colour the HTML sets for text counts where it is set, whether or not
//   the element holds letters (the default body colours spaces too): FONT
//   COLOR, `color:` in any element's style attribute (which wins over COLOR
//   on the same element), and the page's default below.
// - The default text colour is black, or what the editor's first <BODY>
//   with TEXT= or a style color gives (browsers merge those attributes into
//   the page's own body once, wherever the tag stands). Black counts only
//   where visible text (anything but spaces and &nbsp;) stands outside every
//   element that sets a colour: a page whose text is all coloured has no
//   black row. A default set by <BODY> counts at the tag, or at earlier text
//   shown in it.
// - Colours we cannot read (an unknown name, a malformed value, hsl(), a
//   translucent colour) count nothing, and neither does text in them or in a
//   link (the browser's link colours): it is in some colour, and we do not
//   guess which. An element lasts until its own end tag or that of an
//   element around it.
// Not text colours: BGCOLOR, background-color, border colours and other
// properties; comments; script and style content; attribute values that
// only look like colours. Character references in values are not decoded.
std::vector<Rgb> TextColours(std::string_view html, const CodePage& codePage);

// The same colours as the report's rows take them until the page is read
// with its style sheets: opaque body text over the image, placed nowhere.
PageColours TextColourPage(std::string_view html, const CodePage& codePage);

}  // namespace tintframe
