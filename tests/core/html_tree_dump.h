#pragma once

// The tree as text, one line per node, for tests and for checking against
// the tree headless Chromium builds (tools/chromium_tree_dump.py writes the
// same form): two spaces a level; <name attribute="value"> for elements,
// "svg " or "math " before foreign names; "text" for text; a template's
// contents under #template-content. In quotes \ " LF CR and TAB are escaped,
// but not a trail byte of Shift-JIS (the tests' code page) that is "\".

#include <cstddef>
#include <string>
#include <string_view>

#include "legibility/html/document.h"
#include "text/code_page.h"

namespace tintframe::html {

inline void AppendEscaped(std::string_view text, std::string& out) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (ShiftJisCodePage().CharLength(text, i) == 2) {
            out.append(text.substr(i++, 2));
            continue;
        }
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '"': out += "\\\""; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: out += c;
        }
    }
}

inline void DumpChildren(const Document& document, NodeId parent, std::size_t depth,
                         std::string& out) {
    for (NodeId id = document[parent].firstChild; id != kNoNode; id = document[id].nextSibling) {
        const Node& node = document[id];
        out.append(2 * depth, ' ');
        if (node.kind == Node::Kind::kText) {
            out += '"';
            AppendEscaped(node.text, out);
            out += "\"\n";
            continue;
        }
        out += '<';
        if (node.ns == Namespace::kSvg) out += "svg ";
        if (node.ns == Namespace::kMathMl) out += "math ";
        out += node.name;
        for (const Attribute& attribute : node.attributes) {
            out += ' ';
            out += attribute.name;
            out += "=\"";
            AppendEscaped(attribute.value, out);
            out += '"';
        }
        out += ">\n";
        if (node.IsHtml("template")) {
            out.append(2 * depth + 2, ' ');
            out += "#template-content\n";
            DumpChildren(document, id, depth + 2, out);
        } else {
            DumpChildren(document, id, depth + 1, out);
        }
    }
}

inline std::string DumpTree(const Document& document) {
    std::string out;
    if (!document.nodes.empty()) DumpChildren(document, document.Root(), 0, out);
    return out;
}

// What is wrong with the links and offsets of a tree built from an input
// of `inputSize` bytes, or "" when nothing is: every node but the document
// has a parent whose children list it once, in sibling order both ways; no
// node is its own ancestor; every node is in the tree once, ids in tree
// order; offsets stand in the input.
inline std::string LinkFault(const Document& document, std::size_t inputSize) {
    const std::size_t count = document.nodes.size();
    if (count == 0 || document[0].kind != Node::Kind::kDocument)
        return "node 0 is not the document";
    std::size_t linked = 1;
    for (NodeId id = 0; id < count; ++id) {
        const Node& node = document[id];
        if (node.offset > inputSize) return "offset past the input at node " + std::to_string(id);
        for (const Attribute& attribute : node.attributes) {
            if (attribute.offset + attribute.sourceLength > inputSize) {
                return "attribute past the input at node " + std::to_string(id);
            }
        }
        NodeId previous = kNoNode;
        std::size_t children = 0;
        for (NodeId child = node.firstChild; child != kNoNode;
             child = document[child].nextSibling) {
            if (child >= count) return "child out of range at node " + std::to_string(id);
            if (++children > count) return "sibling loop under node " + std::to_string(id);
            const Node& c = document[child];
            if (c.parent != id) return "wrong parent at node " + std::to_string(child);
            if (c.previousSibling != previous) return "wrong previous at " + std::to_string(child);
            if (c.kind == Node::Kind::kDocument) return "document as a child";
            if (node.kind == Node::Kind::kText) return "text with children";
            previous = child;
        }
        if (node.lastChild != previous) return "wrong last child at node " + std::to_string(id);
        linked += children;
        std::size_t depth = 0;
        for (NodeId up = node.parent; up != kNoNode; up = document[up].parent) {
            if (up == id || ++depth > count) return "ancestor loop at node " + std::to_string(id);
        }
    }
    if (linked != count) return "a node is not in the tree, or in it twice";
    // Ids follow tree order: each node's first child is the next id, and its
    // next sibling comes right after its last descendant.
    for (NodeId id = 0; id < count; ++id) {
        const Node& node = document[id];
        if (node.firstChild != kNoNode && node.firstChild != id + 1) {
            return "not in tree order at node " + std::to_string(id);
        }
        if (node.nextSibling != kNoNode && node.nextSibling <= id) {
            return "not in tree order at node " + std::to_string(id);
        }
    }
    return "";
}

}  // namespace tintframe::html
