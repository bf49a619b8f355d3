// The rules for parsing tokens in foreign content: SVG and MathML, and the
// tags that leave them for HTML.
#include "legibility/html/foreign_names.h"
#include "legibility/html/tree_builder.h"
#include "text/ascii.h"

namespace tintframe::html {
namespace {

using Type = Token::Type;

}  // namespace

void TreeBuilder::AdjustForeignAttributes(Token& token, Namespace ns) {
    // The foreign attributes (xlink:href, xml:lang, xmlns) keep their
    // qualified names; only the namespaces' own tables change a name.
    for (TokenAttribute& attribute : token.attributes) {
        if (ns == Namespace::kSvg) {
            const std::string_view adjusted = AdjustSvgAttributeName(attribute.name);
            if (adjusted.data() != attribute.name.data()) attribute.name = adjusted;
        } else if (ns == Namespace::kMathMl) {
            const std::string_view adjusted = AdjustMathMlAttributeName(attribute.name);
            if (adjusted.data() != attribute.name.data()) attribute.name = adjusted;
        }
    }
}

void TreeBuilder::ForeignCharacters(Characters& characters) {
    const std::string_view text = characters.View();
    const InsertionPlace place = AppropriatePlace();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t nul = text.find('\0', start);
        if (nul == std::string_view::npos) nul = text.size();
        if (nul > start) {
            const std::string_view part = text.substr(start, nul - start);
            InsertText(part, characters.run->OffsetAt(characters.begin + start), place);
            for (const char c : part) {
                if (!ascii::IsSpace(c)) {
                    framesetOk_ = false;
                    break;
                }
            }
        }
        if (nul < text.size()) {
            InsertText(replacement_, characters.run->OffsetAt(characters.begin + nul), place);
        }
        start = nul + 1;
    }
    characters.begin = characters.end;
}

bool TreeBuilder::EndTagMatches(NodeId element, const Token& token) const {
    const Node& node = document_.nodes[element];
    // The node's name in lower case, as the token has it.
    if (node.ns == Namespace::kSvg) return node.name == AdjustSvgTagName(token.name);
    return node.name == token.name;
}

void TreeBuilder::ForeignContent(Token& token) {
    switch (token.type) {
        case Type::kComment: return InsertComment(AppropriatePlace());
        case Type::kDoctype: return;
        case Type::kStartTag:
        case Type::kEndTag: {
            const bool start = token.type == Type::kStartTag;
            const bool breakout =
                start ? BreaksOutOfForeignContent(token.tag) ||
                            (token.tag == Tag::kFont &&
                             (token.Find("color") != nullptr || token.Find("face") != nullptr ||
                              token.Find("size") != nullptr))
                      : token.tag == Tag::kBr || token.tag == Tag::kP;
            if (breakout) {
                while (!stack_.empty() && Current().kind.ns != Namespace::kHtml &&
                       !IsMathMlTextIntegrationPoint(Current().kind) &&
                       !state_[Current().node].htmlIntegrationPoint) {
                    Pop();
                }
                return Process(token, mode_);
            }
            if (start) {
                InsertForeignElement(token, Current().kind.ns);
                if (token.selfClosing) Pop();
                return;
            }
            // Any other end tag.
            std::size_t i = stack_.size() - 1;
            for (;;) {
                if (i == 0) return;
                if (EndTagMatches(stack_[i].node, token)) {
                    while (stack_.size() > i) Pop();
                    return;
                }
                --i;
                if (stack_[i].kind.ns == Namespace::kHtml) return Process(token, mode_);
            }
        }
        case Type::kEndOfFile:
        case Type::kCharacters: return;
    }
}

}  // namespace tintframe::html
