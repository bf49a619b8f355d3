#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/code_page.h"

namespace tintframe {

namespace html {
class Document;
}  // namespace html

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
    // Of a text node: the printable ASCII of its first characters, to tell
    // the browser's node is the same text where a script has changed the
    // tree; held in place, for a page has hundreds of thousands of texts.
    static constexpr std::size_t kCheckLength = 16;
    std::array<char, kCheckLength> check{};
    std::uint8_t checkLength = 0;
    std::string_view Check() const { return {check.data(), checkLength}; }
};

// Each node's place in tree order among elements and text nodes, by id:
// template contents are not counted, as a browser's tree does not hold them.
// Empty for a document without them, where a node's place is its id less one.
std::vector<std::uint32_t> TreeIndexes(const html::Document& document);

// Sets `placed`'s check from `text`: the printable ASCII among its first
// characters, what the browser's copy of the same text must agree with,
// whatever the code page.
void SetCheck(PlacedText& placed, const CodePage& codePage, std::string_view text);

}  // namespace tintframe
