#include "legibility/page_walk/placed_text.h"

#include <algorithm>

#include "legibility/html/document.h"

namespace tintframe {

std::vector<std::uint32_t> TreeIndexes(const html::Document& document) {
    // Ids follow tree order (the tree builder numbers them so), so one pass
    // in id order counts them; the document itself, node 0, is not counted.
    if (!document.hasTemplateContents) return {};
    std::vector<std::uint32_t> index(document.nodes.size(), 0);
    std::uint32_t next = 0;
    for (std::size_t id = 1; id < document.nodes.size(); ++id) {
        index[id] = next;
        next += document.nodes[id].inTemplateContents ? 0 : 1;
    }
    return index;
}

namespace {
// As many characters as the check holds: a shorter look is still a prefix of
// what the browser sends.
constexpr std::size_t kCheckedChars = PlacedText::kCheckLength;
}  // namespace

void SetCheck(PlacedText& placed, const CodePage& codePage, std::string_view text) {
    // ASCII first, without the code page: most texts begin with it.
    const std::size_t ascii = std::min(text.size(), kCheckedChars);
    std::size_t i = 0;
    for (; i < ascii; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80) break;
        placed.check[placed.checkLength] = text[i];
        placed.checkLength += byte > 0x20 && byte < 0x7F ? 1 : 0;
    }
    // No code page begins a double-byte character below 0x80.
    for (std::size_t chars = i; i < text.size() && chars < kCheckedChars; ++chars) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80) {
            i += codePage.CharLength(text, i);
            continue;
        }
        if (byte > 0x20 && byte < 0x7F) placed.check[placed.checkLength++] = text[i];
        ++i;
    }
}

}  // namespace tintframe
