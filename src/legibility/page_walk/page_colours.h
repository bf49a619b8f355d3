#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "legibility/colour/rgb.h"
#include "legibility/page_walk/placed_text.h"
#include "legibility/page_walk/text_run.h"
#include "legibility/page_walk/unread.h"
#include "legibility/page_walk/viewport_size.h"
#include "text/ansi_encoder.h"
#include "text/code_page.h"

namespace tintframe {

struct PageColours {
    std::vector<TextRun> runs;
    // Read with TextPlaces::kRecord: every text drawn, in the order drawn (a
    // link's text twice, once in each state it can show); else empty.
    std::vector<PlacedText> placed;
    std::vector<Unread> unread;
    // What the page's image is drawn over: its transparent pixels show this
    // (the page's canvas background, white unless the page sets one).
    Rgb pageBackground{255, 255, 255};
    // The window size the page's media queries were answered for; none
    // when it asks none.
    std::optional<ViewportSize> mediaAnsweredFor;
};

// Reads the page the program writes around `editorHtml` (bytes in the ANSI
// code page) the way a browser does: the tree, the style sheets, the
// cascade, and which text is drawn in which colour over what.
// `encoder` turns a character reference into the code page's bytes.
// With TextPlaces::kRecord, `placed` says where each text stands in the tree.
PageColours ReadPageColours(std::string_view editorHtml, const CodePage& codePage,
                            const AnsiEncoder& encoder, ViewportSize viewport = {},
                            TextPlaces places = TextPlaces::kSkip);

}  // namespace tintframe
