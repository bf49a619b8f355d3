#include "css_test_page.h"

#include <cstdlib>
#include <stdexcept>

#include "legibility/html/parse_document.h"
#include "shift_jis_encoder.h"
#include "text/code_page.h"

namespace tintframe::css::testing {
namespace {

using html::Document;
using html::kNoNode;
using html::Node;
using html::NodeId;

int RedOf(std::string_view value) {
    if (!value.starts_with("rgb(")) return -1;
    return std::atoi(std::string(value.substr(4)).c_str());
}

}  // namespace

Document BuildPage(std::string_view fragment, std::string_view css, bool quirks) {
    const std::string page = std::string(quirks ? "" : "<!DOCTYPE html>") + "<html><head><style>" +
                             std::string(css) + "</style></head><body>" + std::string(fragment) +
                             "</body></html>";
    return html::ParseDocument(page, ShiftJisCodePage(), test::ShiftJisTestEncoder());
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
        if (attribute.name == "id") return std::string(attribute.value);
    }
    return std::string(document[element].name);
}

int ColourOf(const StyleSheetSet& sheets, const Document& document, NodeId element, LinkState link,
             PseudoElement pseudoElement) {
    std::vector<MatchedDeclaration> matched;
    sheets.Match(element, link, matched, pseudoElement);
    const MatchedDeclaration* winner = nullptr;
    const auto before = [](const MatchedDeclaration& a, const MatchedDeclaration& b) {
        const bool importantA = a.declaration->important;
        const bool importantB = b.declaration->important;
        if (importantA != importantB) return importantB;
        if (a.origin != b.origin) return (a.origin < b.origin) != importantA;
        if (a.layerRank != b.layerRank) return (a.layerRank < b.layerRank) != importantA;
        if (a.specificity != b.specificity) return a.specificity < b.specificity;
        if (a.scopeProximity != b.scopeProximity) return a.scopeProximity > b.scopeProximity;
        return a.order < b.order;
    };
    for (const MatchedDeclaration& candidate : matched) {
        if (candidate.declaration->name != "color") continue;
        if (RedOf(candidate.declaration->value) < 0) continue;  // leaves it as inherited
        if (winner == nullptr || before(*winner, candidate)) winner = &candidate;
    }
    if (winner != nullptr) return RedOf(winner->declaration->value);
    if (pseudoElement != PseudoElement::kNone) return ColourOf(sheets, document, element, link);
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
