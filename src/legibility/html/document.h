#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "legibility/html/arena.h"
#include "legibility/html/tag_id.h"

namespace tintframe::html {

// The tree a browser builds from the page, as far as the report needs it to
// know which element each text stands in. Nodes live in one vector and refer
// to each other by index, so a megabyte of HTML makes no pointer soup; their
// names, texts and attributes are views into storage the document owns.
using NodeId = std::uint32_t;
constexpr NodeId kNoNode = 0xFFFFFFFF;

enum class Namespace : std::uint8_t { kHtml, kSvg, kMathMl };

struct Attribute {
    std::string_view
        name;  // lower-case ASCII for HTML elements; SVG's adjusted names keep their case
    std::string_view value;  // character references decoded; bytes in the page's ANSI code page
    std::size_t offset = 0;  // where the value's first byte stands in the input (after a quote)
    std::size_t sourceLength = 0;  // how many input bytes the value takes as written
};

struct Node {
    enum class Kind : std::uint8_t { kDocument, kElement, kText };

    Kind kind = Kind::kElement;
    Namespace ns = Namespace::kHtml;
    // Inside a <template>'s contents: never rendered, never matched by
    // selectors of the document.
    bool inTemplateContents = false;
    // Elements: the name as one of those tree construction knows, whatever
    // the namespace (kUnknown for the others and for text).
    Tag tag = Tag::kUnknown;
    NodeId parent = kNoNode;
    NodeId firstChild = kNoNode;
    NodeId lastChild = kNoNode;
    NodeId previousSibling = kNoNode;
    NodeId nextSibling = kNoNode;
    std::string_view name;  // elements: the local name, lower-case for HTML elements
    std::span<const Attribute> attributes;  // elements: first of duplicates kept, in source order
    std::string_view text;                  // text nodes: the data, references decoded
    // Elements: where the start tag's "<" stands in the input; text nodes:
    // where the first character of the data comes from. Elements the parser
    // made itself (html, head, body, tbody, ...) take the offset of the
    // token that made them.
    std::size_t offset = 0;

    // The value of the first attribute of that name (ASCII, compared
    // case-blind for HTML elements), or null.
    const Attribute* Find(std::string_view attributeName) const;
    bool Is(Tag t) const { return tag == t && ns == Namespace::kHtml && kind == Kind::kElement; }
    bool IsHtml(std::string_view localName) const {
        return kind == Kind::kElement && ns == Namespace::kHtml && name == localName;
    }
};

class TreeBuilder;

class Document {
public:
    Document() = default;
    // The nodes' views point into the document's own storage, which a move
    // takes along and a copy could not.
    Document(Document&&) = default;
    Document& operator=(Document&&) = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Node 0 is the document; its element children follow in tree order
    // (every node is in the tree, and ids follow tree order).
    std::vector<Node> nodes;
    bool quirksMode = false;  // the page as written has no DOCTYPE: quirks mode
    // Some node is inside a <template>'s contents.
    bool hasTemplateContents = false;
    // Every style, link and script element, in any namespace, in tree order:
    // what decides the page's style sheets, found without a walk.
    std::vector<NodeId> sheetElements;

    const Node& operator[](NodeId id) const { return nodes[id]; }
    NodeId Root() const { return 0; }
    NodeId HtmlElement() const;  // the <html> element
    NodeId Body() const;         // the <body> element (or kNoNode for a frameset page)

private:
    friend class TreeBuilder;

    Arena arena_;  // names, values, texts and attribute lists
};

}  // namespace tintframe::html
