#include "legibility/html/document.h"

#include "text/ascii.h"

namespace tintframe::html {

const Attribute* Node::Find(std::string_view attributeName) const {
    for (const Attribute& attribute : attributes) {
        const std::string_view name = attribute.name;
        if (name.size() != attributeName.size()) continue;
        if (name == attributeName ||
            (ns == Namespace::kHtml && ascii::EqualIgnoringCase(name, attributeName))) {
            return &attribute;
        }
    }
    return nullptr;
}

NodeId Document::HtmlElement() const {
    if (nodes.empty()) return kNoNode;
    for (NodeId child = nodes[Root()].firstChild; child != kNoNode;
         child = nodes[child].nextSibling) {
        if (nodes[child].kind == Node::Kind::kElement) return child;
    }
    return kNoNode;
}

NodeId Document::Body() const {
    const NodeId html = HtmlElement();
    if (html == kNoNode) return kNoNode;
    for (NodeId child = nodes[html].firstChild; child != kNoNode;
         child = nodes[child].nextSibling) {
        if (nodes[child].IsHtml("body")) return child;
        if (nodes[child].IsHtml("frameset")) return kNoNode;
    }
    return kNoNode;
}

}  // namespace tintframe::html
