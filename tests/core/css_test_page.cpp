#include "css_test_page.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace tintframe::css::testing {
namespace {

using html::Document;
using html::kNoNode;
using html::Node;
using html::NodeId;

bool IsVoid(std::string_view name) {
    constexpr std::string_view kVoid[] = {"area",  "base", "br",   "col",    "embed", "hr", "img",
                                          "input", "link", "meta", "source", "track", "wbr"};
    return std::find(std::begin(kVoid), std::end(kVoid), name) != std::end(kVoid);
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

class Builder {
public:
    explicit Builder(Document& document) : document_(document) {}

    NodeId Append(NodeId parent, Node node) {
        const auto id = static_cast<NodeId>(document_.nodes.size());
        node.parent = parent;
        if (parent != kNoNode) {
            Node& up = document_.nodes[parent];
            node.previousSibling = up.lastChild;
            if (up.lastChild != kNoNode) {
                document_.nodes[up.lastChild].nextSibling = id;
            } else {
                up.firstChild = id;
            }
            up.lastChild = id;
        }
        document_.nodes.push_back(std::move(node));
        return id;
    }

    NodeId Element(NodeId parent, std::string name, html::Namespace ns, bool inTemplate) {
        Node node;
        node.kind = Node::Kind::kElement;
        node.name = std::move(name);
        node.ns = ns;
        node.inTemplateContents = inTemplate;
        return Append(parent, std::move(node));
    }

    void Text(NodeId parent, std::string_view text, bool inTemplate) {
        if (text.empty()) return;
        Node node;
        node.kind = Node::Kind::kText;
        node.text = std::string(text);
        node.inTemplateContents = inTemplate;
        Append(parent, std::move(node));
    }

    // Reads the fragment into `parent`.
    void Fragment(std::string_view text, NodeId parent) {
        struct Open {
            NodeId id;
            html::Namespace ns;
            bool inTemplate;
            bool isTemplate;
        };
        std::vector<Open> open = {{parent, html::Namespace::kHtml, false, false}};
        std::size_t pos = 0;
        while (pos < text.size()) {
            const Open& current = open.back();
            const bool inTemplate = current.inTemplate || current.isTemplate;
            if (text[pos] != '<') {
                const std::size_t end = std::min(text.find('<', pos), text.size());
                Text(current.id, text.substr(pos, end - pos), inTemplate);
                pos = end;
                continue;
            }
            if (text.substr(pos, 4) == "<!--") {
                pos = text.find("-->", pos) + 3;
                continue;
            }
            if (text.substr(pos, 2) == "</") {
                const std::size_t end = text.find('>', pos);
                if (open.size() < 2) throw std::runtime_error("unmatched end tag");
                open.pop_back();
                pos = end + 1;
                continue;
            }
            // A start tag.
            std::size_t at = pos + 1;
            while (at < text.size() && !IsSpace(text[at]) && text[at] != '>' && text[at] != '/') {
                ++at;
            }
            std::string name(text.substr(pos + 1, at - pos - 1));
            html::Namespace ns = current.ns;
            if (Lower(name) == "svg") ns = html::Namespace::kSvg;
            if (ns == html::Namespace::kHtml) name = Lower(name);
            if (ns == html::Namespace::kSvg && name == "svg") name = "svg";
            const NodeId element = Element(current.id, name, ns, inTemplate);
            bool selfClosing = false;
            while (at < text.size() && text[at] != '>') {
                if (IsSpace(text[at])) {
                    ++at;
                    continue;
                }
                if (text[at] == '/') {
                    selfClosing = true;
                    ++at;
                    continue;
                }
                const std::size_t nameStart = at;
                while (at < text.size() && !IsSpace(text[at]) && text[at] != '=' &&
                       text[at] != '>') {
                    ++at;
                }
                html::Attribute attribute;
                attribute.name = std::string(text.substr(nameStart, at - nameStart));
                if (ns == html::Namespace::kHtml) attribute.name = Lower(attribute.name);
                if (at < text.size() && text[at] == '=') {
                    ++at;
                    if (text[at] == '"' || text[at] == '\'') {
                        const char quote = text[at];
                        const std::size_t close = text.find(quote, at + 1);
                        attribute.offset = at + 1;
                        attribute.value = std::string(text.substr(at + 1, close - at - 1));
                        at = close + 1;
                    } else {
                        const std::size_t start = at;
                        while (at < text.size() && !IsSpace(text[at]) && text[at] != '>') ++at;
                        attribute.offset = start;
                        attribute.value = std::string(text.substr(start, at - start));
                    }
                    attribute.sourceLength = attribute.value.size();
                }
                Node& node = document_.nodes[element];
                const bool duplicate =
                    std::any_of(node.attributes.begin(), node.attributes.end(),
                                [&](const html::Attribute& a) { return a.name == attribute.name; });
                if (!duplicate) node.attributes.push_back(std::move(attribute));
            }
            pos = at + 1;
            const bool isVoid = ns == html::Namespace::kHtml ? IsVoid(name) : selfClosing;
            if (!isVoid) {
                open.push_back(
                    {element, ns, inTemplate, ns == html::Namespace::kHtml && name == "template"});
            }
        }
        if (open.size() != 1) throw std::runtime_error("unclosed element in a test page");
    }

private:
    Document& document_;
};

int RedOf(std::string_view value) {
    if (!value.starts_with("rgb(")) return -1;
    return std::atoi(std::string(value.substr(4)).c_str());
}

}  // namespace

Document BuildPage(std::string_view fragment, std::string_view css, bool quirks) {
    Document document;
    document.quirksMode = quirks;
    Builder builder(document);
    Node root;
    root.kind = Node::Kind::kDocument;
    builder.Append(kNoNode, std::move(root));
    const NodeId html = builder.Element(0, "html", html::Namespace::kHtml, false);
    const NodeId head = builder.Element(html, "head", html::Namespace::kHtml, false);
    const NodeId style = builder.Element(head, "style", html::Namespace::kHtml, false);
    builder.Text(style, css, false);
    const NodeId body = builder.Element(html, "body", html::Namespace::kHtml, false);
    builder.Fragment(fragment, body);
    return document;
}

std::vector<NodeId> Elements(const Document& document) {
    std::vector<NodeId> elements;
    for (NodeId id = 0; id < document.nodes.size(); ++id) {
        if (document[id].kind == Node::Kind::kElement) elements.push_back(id);
    }
    return elements;  // nodes are appended in tree order
}

NodeId ElementById(const Document& document, std::string_view id) {
    for (const NodeId element : Elements(document)) {
        for (const html::Attribute& attribute : document[element].attributes) {
            if (attribute.name == "id" && attribute.value == id) return element;
        }
    }
    throw std::runtime_error("no element of id " + std::string(id));
}

std::string NameOf(const Document& document, NodeId element) {
    for (const html::Attribute& attribute : document[element].attributes) {
        if (attribute.name == "id") return attribute.value;
    }
    return document[element].name;
}

int ColourOf(const StyleSheetSet& sheets, const Document& document, NodeId element,
             LinkState link) {
    std::vector<MatchedDeclaration> matched;
    sheets.Match(element, link, matched);
    const MatchedDeclaration* winner = nullptr;
    const auto before = [](const MatchedDeclaration& a, const MatchedDeclaration& b) {
        const bool importantA = a.declaration->important;
        const bool importantB = b.declaration->important;
        if (importantA != importantB) return importantB;
        if (a.origin != b.origin) return (a.origin < b.origin) != importantA;
        if (a.layerRank != b.layerRank) return (a.layerRank < b.layerRank) != importantA;
        if (a.specificity != b.specificity) return a.specificity < b.specificity;
        return a.order < b.order;
    };
    for (const MatchedDeclaration& candidate : matched) {
        if (candidate.declaration->name != "color") continue;
        if (RedOf(candidate.declaration->value) < 0) continue;  // leaves it as inherited
        if (winner == nullptr || before(*winner, candidate)) winner = &candidate;
    }
    if (winner != nullptr) return RedOf(winner->declaration->value);
    const NodeId parent = document[element].parent;
    if (parent == kNoNode || document[parent].kind != Node::Kind::kElement) return 0;
    return ColourOf(sheets, document, parent, link);
}

std::vector<TableCase> ReadTable(std::string_view text) {
    std::vector<TableCase> cases;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.starts_with("### ")) {
            TableCase& next = cases.emplace_back();
            next.what = std::string(line.substr(4));
            if (next.what.ends_with(" (quirks)")) {
                next.quirks = true;
                next.what.resize(next.what.size() - 9);
            }
        } else if (!cases.empty()) {
            cases.back().lines.emplace_back(line);
        }
    }
    return cases;
}

}  // namespace tintframe::css::testing
