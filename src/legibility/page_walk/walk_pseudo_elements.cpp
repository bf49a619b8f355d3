/*
 * Draws the text that CSS generates around an element's content or restyles within it: list
 * markers, generated content, and the first letter and line of a block. PseudoElementsBefore sets
 * the order and notes in the frame whether the element may generate text. Each path gets a style
 * from the cascade, picks a text and hands both to DrawPseudo. The quote depth outlives each call,
 * so generated texts must be built in tree order for their quotes to pair.
 */
#include <optional>
#include <string>

#include "legibility/css/list_marker.h"
#include "legibility/page_walk/element_kinds.h"
#include "legibility/page_walk/page_walk.h"
#include "text/char_walk.h"

namespace tintframe::walk {
namespace {

using css::ComputedStyle;
using html::Node;
using html::NodeId;

// Whether ::first-line and ::first-letter apply: a block container, as the
// browser's own sheet makes these elements, or a list item. A display given
// other than inline or list-item (flex, grid, table) is not told apart.
bool IsBlockContainer(const Node& node, css::Display display) {
    // Tested before namespace and tag, so an element of any name counts once it is displayed as a
    // list item.
    if (display == css::Display::kListItem) return true;
    if (display != css::Display::kShown || node.ns != html::Namespace::kHtml) return false;
    using enum html::Tag;
    switch (node.tag) {
        case kAddress:
        case kArticle:
        case kAside:
        case kBlockquote:
        case kBody:
        case kCaption:
        case kCenter:
        case kDd:
        case kDetails:
        case kDialog:
        case kDir:
        case kDiv:
        case kDl:
        case kDt:
        case kFieldset:
        case kFigcaption:
        case kFigure:
        case kFooter:
        case kForm:
        case kH1:
        case kH2:
        case kH3:
        case kH4:
        case kH5:
        case kH6:
        case kHeader:
        case kHgroup:
        case kListing:
        case kMain:
        case kMenu:
        case kNav:
        case kOl:
        case kP:
        case kPlaintext:
        case kPre:
        case kSearch:
        case kSection:
        case kTd:
        case kTh:
        case kUl:
        case kXmp: return true;
        default: return false;
    }
}

}  // namespace

void PageWalk::PseudoElementsBefore(Frame& frame, const Backing& outside) {
    const Node& node = document_[frame.element];
    const ComputedStyle& s = frame.styled.style;
    // The marker goes before ::before because both may change the quote depth.
    if (s.display == css::Display::kListItem) Marker(frame, outside);
    frame.generates = cascade_.MayGenerate(frame.element);
    if (frame.generates) Generated(frame, css::PseudoElement::kBefore);
    if (IsBlockContainer(node, s.display)) FirstLineAndLetter(frame);
}

// Joins the items into one text and sets `ink` if any of them draws something. It must run even
// for a text that will not be drawn, as no-open-quote changes the depth for later ones.
std::string PageWalk::ContentText(const Node& node, const css::Content& content, bool& ink) {
    // Quotes count their depth whether drawn or not.
    std::string text;
    ink = false;
    using Kind = css::ContentItem::Kind;
    for (const css::ContentItem& item : content.items) {
        switch (item.kind) {
            case Kind::kString:
                text += item.text;
                ink = ink || runs_.HasInk(item.text);
                break;
            case Kind::kAttr:
                if (const html::Attribute* attribute = node.Find(item.text)) {
                    text += attribute->value;
                    ink = ink || runs_.HasInk(attribute->value);
                }
                break;
            case Kind::kCounter:
                // The count is not worked out: "1" stands for whatever number would be drawn,
                // which is enough to give the text ink.
                if (item.text != "none") {
                    text += '1';
                    ink = true;
                }
                break;
            case Kind::kOpenQuote:
                ++quoteDepth_;
                text += '"';
                ink = true;
                break;
            case Kind::kCloseQuote:
                // An unmatched close quote writes nothing and the depth stays at 0. After one open
                // quote, two close quotes write one mark, not two.
                if (quoteDepth_ > 0) {
                    --quoteDepth_;
                    text += '"';
                    ink = true;
                }
                break;
            case Kind::kNoOpenQuote: ++quoteDepth_; break;
            case Kind::kNoCloseQuote:
                if (quoteDepth_ > 0) --quoteDepth_;
                break;
            // An image adds neither text nor ink, so content that is only an image draws no text.
            case Kind::kImage: break;
        }
    }
    return text;
}

std::string PageWalk::ListMarkerText(const ComputedStyle& item) const {
    if (item.listStyleType == css::ListStyleType::kString) {
        // A string style without its string gives an empty text, which has no ink, so Marker draws
        // nothing.
        return item.listString != nullptr ? *item.listString : std::string();
    }
    std::string text;
    for (const char32_t c : css::FirstMarkerText(item.listStyleType)) {
        const auto wide = static_cast<WideChar>(c);  // all in the Basic Multilingual Plane
        if (!encoder_.TryEncode(WideStringView(&wide, 1), text)) {
            // The same decimal form as the kept references that TextRunBuilder reads, so the
            // sample counts it as one character: U+25E6 becomes "&#9702;".
            text += "&#" + std::to_string(static_cast<std::uint32_t>(c)) + ";";
        }
    }
    return text;
}

void PageWalk::Generated(const Frame& frame, css::PseudoElement which) {
    css::Content content;
    const std::optional<ComputedStyle> style =
        cascade_.ComputePseudo(frame.element, which, frame.styled.style, &content);
    // Normal content means no box here, while for a marker it means the list style's own text.
    // Returning before ContentText also keeps a pseudo-element that is not displayed from changing
    // the quote depth.
    if (!style || content.normal || content.none || style->display == css::Display::kNone) return;
    const Node& node = document_[frame.element];
    bool ink = false;
    const std::string text = ContentText(node, content, ink);
    if (ink) {
        // Generated text has no place of its own in the page, so it is given its element's offset.
        DrawPseudo(text, node.offset, frame, *style, frame.backing,
                   {frame.element, PlacedText::Box::kElement});
    }
}

void PageWalk::FirstLineAndLetter(const Frame& frame) {
    const NodeId block = frame.element;
    for (const css::PseudoElement which :
         {css::PseudoElement::kFirstLetter, css::PseudoElement::kFirstLine}) {
        if (!cascade_.MayMatchPseudo(which, block)) continue;
        std::optional<ComputedStyle> style =
            cascade_.ComputePseudo(block, which, frame.styled.style);
        if (!style) continue;
        // The block's first text with ink, where its first line begins;
        // not inside a control or a replaced element.
        const Node* first = nullptr;
        NodeId firstId = html::kNoNode;
        // Walks the block's subtree depth first, in tree order and without a stack, using the
        // parent and sibling links.
        for (NodeId id = document_[block].firstChild; id != html::kNoNode;) {
            const Node& n = document_[id];
            if (n.kind == Node::Kind::kText && runs_.HasInk(n.text)) {
                first = &n;
                firstId = id;
                break;
            }
            // An element that is not entered is passed over with all it holds, and the search goes
            // on after it.
            const bool enter = n.kind == Node::Kind::kElement && n.ns == html::Namespace::kHtml &&
                               !IsReplaced(n) && !IsFormControl(n) && !n.Is(html::Tag::kScript) &&
                               !n.Is(html::Tag::kStyle) && n.firstChild != html::kNoNode;
            if (enter) {
                id = n.firstChild;
                continue;
            }
            // Climbs until a node has a next sibling. Coming back to the block ends the search, so
            // it cannot stray into what follows the block.
            while (id != block && document_[id].nextSibling == html::kNoNode) {
                id = document_[id].parent;
            }
            id = id == block ? html::kNoNode : document_[id].nextSibling;
        }
        // A block without any such text has no letter or line to draw.
        if (first == nullptr) continue;
        // Both take colours, fonts, backgrounds and visibility; only the
        // first letter its opacity too, as Chromium draws them.
        if (which == css::PseudoElement::kFirstLine) style->opacity = 1;
        std::string_view text = first->text;
        if (which == css::PseudoElement::kFirstLetter) {
            // The text was chosen for its ink, so there is a character to find. In "\n  Hello" the
            // letter is the "H" at 3, and a double-byte character is taken whole.
            const std::size_t start = text.find_first_not_of(" \t\n\f\r");
            text = text.substr(start, CharLengthAt(codePage_, text, start));
        }
        // The offset and the node are those of the whole text even for one letter; kFirstBox says
        // that only its first box is meant.
        DrawPseudo(text, first->offset, frame, *style, frame.backing,
                   {firstId, PlacedText::Box::kFirstBox});
    }
}

void PageWalk::Marker(const Frame& frame, const Backing& outside) {
    const ComputedStyle& item = frame.styled.style;
    css::Content content;
    std::optional<ComputedStyle> style =
        cascade_.ComputePseudo(frame.element, css::PseudoElement::kMarker, item, &content);
    // Without a style of its own the marker copies its item's, and normal content sends it on to
    // the list style's text.
    if (!style) {
        style = item;
        content.normal = true;
    }
    if (content.none) return;
    const Node& node = document_[frame.element];
    bool ink = false;
    std::string text;
    if (content.normal) {
        text = ListMarkerText(item);
        ink = runs_.HasInk(text);
    } else {
        text = ContentText(node, content, ink);
    }
    if (!ink) return;
    // A marker takes only its colours and font from its rules: it has no
    // background or opacity of its own, and its item's visibility.
    style->backgroundColour = {{0, 0, 0, 0}, css::Provenance::kNone};
    style->backgroundImage = css::BackgroundImage::kNone;
    style->opacity = 1;
    style->visibility = item.visibility;
    // An inside marker stands in the item's box, over the item's own background; an outside one
    // hangs beside it, over the backing passed in.
    DrawPseudo(text, node.offset, frame, *style, item.listInside ? frame.backing : outside,
               {frame.element, PlacedText::Box::kElement});
}

}  // namespace tintframe::walk
