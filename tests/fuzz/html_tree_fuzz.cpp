// Fuzzes the HTML tree: the input as a whole page, and as the editor's text
// in the page the program writes. Whatever the bytes, the tree holds: links
// that agree both ways, ids in tree order, offsets inside the input, an html
// element; the shape of the tree (elements, their nesting and attribute
// names) does not depend on which characters the code page can hold; and in
// the program's page the body is there with the image as its background.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "html_tree_dump.h"
#include "legibility/html/parse_document.h"
#include "test_page/page.h"
#include "text/ansi_encoder.h"
#include "text/code_page.h"

namespace {

using namespace tintframe;
using namespace tintframe::html;

// A code page that holds ASCII and U+FFFD (as UTF-8 writes it) and nothing
// more: every other reference stays as written. NUL in a name becomes
// U+FFFD, the same bytes as with UTF-8.
class AsciiOnly final : public AnsiEncoder {
public:
    bool TryEncode(WideStringView chars, std::string& out) const override {
        for (const WideChar c : chars) {
            if (c >= 0x80 && c != 0xFFFD) return false;
        }
        for (const WideChar c : chars) {
            if (c == 0xFFFD) {
                out += "\xEF\xBF\xBD";
            } else {
                out += static_cast<char>(c);
            }
        }
        return true;
    }
};

// The elements in tree order with their depth, namespace, name and
// attribute names; text as a mark only.
std::string Shape(const Document& document, NodeId parent, std::size_t depth) {
    std::string shape;
    for (NodeId id = document[parent].firstChild; id != kNoNode; id = document[id].nextSibling) {
        const Node& node = document[id];
        shape += std::to_string(depth);
        if (node.kind == Node::Kind::kText) {
            shape += "#\n";
            continue;
        }
        shape += static_cast<char>('0' + static_cast<int>(node.ns));
        shape += node.name;
        for (const Attribute& attribute : node.attributes) {
            shape += ' ';
            shape += attribute.name;
        }
        shape += '\n';
        shape += Shape(document, id, depth + 1);
    }
    return shape;
}

void CheckTree(const Document& document, std::string_view input) {
    FUZZ_CHECK(LinkFault(document, input.size()).empty());
    const NodeId html = document.HtmlElement();
    FUZZ_CHECK(html != kNoNode && document[html].IsHtml("html"));
    for (const Node& node : document.nodes) {
        if (node.kind == Node::Kind::kText) FUZZ_CHECK(!node.text.empty());
        if (node.kind == Node::Kind::kElement) FUZZ_CHECK(!node.name.empty());
    }
    const NodeId body = document.Body();
    FUZZ_CHECK(body == kNoNode || document[body].parent == html);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const AsciiOnly ascii;
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const Document whole = ParseDocument(input, ShiftJisCodePage(), SystemAnsiEncoder());
    CheckTree(whole, input);
    const Document narrow = ParseDocument(input, ShiftJisCodePage(), ascii);
    CheckTree(narrow, input);
    FUZZ_CHECK(Shape(whole, 0, 0) == Shape(narrow, 0, 0));

    const std::string page = PageTextForEditor("bg.png", input);
    const Document inPage = ParseDocument(page, ShiftJisCodePage(), ascii);
    CheckTree(inPage, page);
    const NodeId body = inPage.Body();
    FUZZ_CHECK(body != kNoNode);
    const Attribute* background = inPage[body].Find("background");
    FUZZ_CHECK(background != nullptr && background->value == "bg.png");
    FUZZ_CHECK(page.substr(background->offset, background->sourceLength) == "bg.png");
    return 0;
}
