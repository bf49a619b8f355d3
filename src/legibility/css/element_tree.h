#pragma once

#include <string_view>

#include "legibility/html/document.h"

// The tree as selectors see it: elements only, and a <template>'s contents
// are no part of it.
namespace tintframe::css::tree {

using html::Document;
using html::Node;
using html::NodeId;

inline bool IsElement(const Node& node) {
    return node.kind == Node::Kind::kElement && !node.inTemplateContents;
}

inline NodeId ParentElement(const Document& document, NodeId id) {
    const NodeId parent = document[id].parent;
    return parent != html::kNoNode && IsElement(document[parent]) ? parent : html::kNoNode;
}

inline NodeId PreviousElement(const Document& document, NodeId id) {
    for (NodeId at = document[id].previousSibling; at != html::kNoNode;
         at = document[at].previousSibling) {
        if (IsElement(document[at])) return at;
    }
    return html::kNoNode;
}

inline NodeId NextElement(const Document& document, NodeId id) {
    for (NodeId at = document[id].nextSibling; at != html::kNoNode; at = document[at].nextSibling) {
        if (IsElement(document[at])) return at;
    }
    return html::kNoNode;
}

inline NodeId FirstElementChild(const Document& document, NodeId id) {
    for (NodeId at = document[id].firstChild; at != html::kNoNode; at = document[at].nextSibling) {
        if (IsElement(document[at])) return at;
    }
    return html::kNoNode;
}

// The next element in tree order inside `root` (descendants of `root`
// only), skipping template contents.
inline NodeId NextInside(const Document& document, NodeId at, NodeId root) {
    const NodeId child = FirstElementChild(document, at);
    if (child != html::kNoNode) return child;
    while (at != root && at != html::kNoNode) {
        const NodeId next = NextElement(document, at);
        if (next != html::kNoNode) return next;
        at = document[at].parent;
    }
    return html::kNoNode;
}

// The first attribute of that name: HTML elements' names are lower-case
// already; other elements' are compared as written.
inline const html::Attribute* FindAttribute(const Node& element, std::string_view name) {
    for (const html::Attribute& attribute : element.attributes) {
        if (std::string_view(attribute.name) == name) return &attribute;
    }
    return nullptr;
}

inline bool HasAttribute(const Node& element, std::string_view name) {
    return FindAttribute(element, name) != nullptr;
}

inline bool IsHtml(const Node& element, std::string_view localName) {
    return element.ns == html::Namespace::kHtml && element.name == localName;
}

}  // namespace tintframe::css::tree
