#include "legibility/page_walk/placed_text.h"

#include "legibility/html/document.h"

namespace tintframe {

std::vector<std::uint32_t> TreeIndexes(const html::Document& document) {
    std::vector<std::uint32_t> index(document.nodes.size(), 0);
    std::uint32_t next = 0;
    html::NodeId id = document[document.Root()].firstChild;
    while (id != html::kNoNode) {
        const html::Node& node = document[id];
        const bool counted = !node.inTemplateContents;
        if (counted) index[id] = next++;
        if (counted && node.firstChild != html::kNoNode) {
            id = node.firstChild;
            continue;
        }
        while (id != html::kNoNode && document[id].nextSibling == html::kNoNode) {
            id = document[id].parent;
        }
        if (id != html::kNoNode) id = document[id].nextSibling;
    }
    return index;
}

namespace {
constexpr std::size_t kCheckedChars = 64;
}  // namespace

void SetCheck(PlacedText& placed, const CodePage& codePage, std::string_view text) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size() && chars < kCheckedChars; ++chars) {
        const std::size_t length = codePage.CharLength(text, i);
        const auto byte = static_cast<unsigned char>(text[i]);
        if (length == 1 && byte > 0x20 && byte < 0x7F) {
            if (placed.checkLength == PlacedText::kCheckLength) return;
            placed.check[placed.checkLength++] = text[i];
        }
        i += length;
    }
}

}  // namespace tintframe
