#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "legibility/colour/rgba.h"
#include "text/ansi_encoder.h"
#include "text/code_page.h"

namespace tintframe {

// What lies behind a text as the browser draws it: the nearest backing up
// the tree.
struct Backing {
    enum class Kind : std::uint8_t {
        kImage,                 // the page's image (the default)
        kTranslucentOverImage,  // `colour`, not opaque, laid over the image
        kOpaque,                // `colour`, opaque: the image does not show
        kUnmeasured,            // a background image or gradient of the element's own
    };
    Kind kind = Kind::kImage;
    Rgba colour;

    friend bool operator==(const Backing&, const Backing&) = default;
};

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

// Where a drawn text stands in the page's tree, so that the boxes a browser
// lays it out in can be found for it: a node's place in tree order among
// the document's elements and text nodes (the <html> element is 0), as a
// browser's TreeWalker over elements and text counts them.
struct PlacedText {
    enum class Box : std::uint8_t {
        kText,      // the text node's own line boxes
        kFirstBox,  // the first of the text node's boxes (its first line or letter)
        kElement,   // the element's box: text no text node holds (a control's
                    // value, a placeholder, ::before, ::after, a marker)
    };
    std::uint32_t node = 0;
    std::uint32_t run = 0;  // the run it was drawn in, in PageColours::runs
    Box box = Box::kText;
    // Of a text node: its first characters' printable ASCII, to tell the
    // browser's node is the same text where a script has changed the tree.
    std::string check;
};

// The window size that @media width and height queries are answered for.
struct ViewportSize {
    int width = 1280;
    int height = 720;
};

// What the page asks for that the report cannot read, each named once.
enum class Unread : std::uint8_t {
    kImportedStyleSheet,  // @import
    kLinkedStyleSheet,    // <link rel=stylesheet>
    kScript,              // a script that may write text or styles
};

struct PageColours {
    std::vector<TextRun> runs;
    // Every text drawn, in the order drawn (a link's text twice, once in
    // each state it can show).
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
PageColours ReadPageColours(std::string_view editorHtml, const CodePage& codePage,
                            const AnsiEncoder& encoder, ViewportSize viewport = {});

}  // namespace tintframe
