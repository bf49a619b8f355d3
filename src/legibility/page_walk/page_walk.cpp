#include "legibility/page_walk/page_walk.h"

#include <optional>
#include <utility>

#include "legibility/css/element_state.h"
#include "legibility/page_walk/element_kinds.h"

namespace tintframe::walk {
namespace {

using css::ComputedStyle;
using css::LinkState;
using html::Node;
using html::NodeId;

bool Large(const ComputedStyle& style) {
    const float px = style.fontSize.px;
    return px >= 24 || (px >= 18.66f && style.fontWeight >= 700);
}

}  // namespace

PageWalk::PageWalk(const html::Document& document, css::Cascade& cascade, TextRunBuilder& runs,
                   std::vector<PlacedText>& placed, const CodePage& codePage,
                   const AnsiEncoder& encoder)
    : document_(document),
      cascade_(cascade),
      runs_(runs),
      placed_(placed),
      treeIndex_(TreeIndexes(document)),
      codePage_(codePage),
      encoder_(encoder) {}

Rgb PageWalk::Walk() {
    Frame root;
    root.element = document_.Root();
    root.next = document_[root.element].firstChild;
    root.styled.style = css::Cascade::InitialStyle();
    // The canvas: white unless the page gives its root or body a colour.
    root.backing = {Backing::Kind::kOpaque, {255, 255, 255, 255}};
    stack_.push_back(std::move(root));
    while (!stack_.empty()) {
        Frame& frame = stack_.back();
        if (frame.next == html::kNoNode) {
            Leave();
            continue;
        }
        const NodeId id = frame.next;
        frame.next = document_[id].nextSibling;
        const Node& node = document_[id];
        if (node.kind == Node::Kind::kText) {
            Text(frame, id);
        } else if (node.kind == Node::Kind::kElement) {
            Element(frame, id, false);
        }
    }
    return pageBackground_;
}

void PageWalk::Leave() {
    Frame& frame = stack_.back();
    if (frame.generates) {
        frame.generates = false;
        Generated(frame, css::PseudoElement::kAfter);
    }
    if (frame.revisitVisited) {
        RevisitAsVisited();
    } else {
        stack_.pop_back();
    }
}

void PageWalk::RevisitAsVisited() {
    Frame& frame = stack_.back();
    const NodeId link = frame.element;
    std::optional<ComputedStyle> unvisited;
    if (frame.state == LinkState::kUnvisited) unvisited = std::move(frame.styled.style);
    stack_.pop_back();
    Element(stack_.back(), link, true, unvisited ? &*unvisited : nullptr);
}

void PageWalk::Element(Frame& parent, NodeId id, bool visitedPass, const ComputedStyle* unvisited) {
    const Node& node = document_[id];
    if (node.inTemplateContents) return;
    // Where the element stands decides whether it can draw at all.
    const std::optional<SvgContext> svg = SvgContextOf(parent.svg, node);
    if (!svg) return;

    const bool isHtml = node.ns == html::Namespace::kHtml;
    const bool link = isHtml && css::state::IsLink(node);
    const LinkState state = visitedPass ? LinkState::kVisited : parent.state;
    css::Styled styled = StyleOf(parent, id, state, unvisited);
    const ComputedStyle& style = styled.style;
    if (style.display == css::Display::kNone) return;
    // Replaced elements and form controls have no contents to show through.
    const bool control = IsFormControl(node);
    if (style.display == css::Display::kContents && (control || IsReplaced(node))) return;
    const float opacity = parent.opacity * style.opacity;
    if (opacity <= 0) return;

    Frame frame;
    frame.element = id;
    frame.next = node.firstChild;
    frame.opacity = opacity;
    frame.state = state;
    frame.svg = *svg;
    frame.drawsText =
        *svg == SvgContext::kNone || (*svg == SvgContext::kText && node.name != "svg");
    frame.backing = parent.backing;
    frame.revisitVisited = link && !visitedPass;
    frame.styled = std::move(styled);
    PaintBackground(frame, node);

    if (control && !DrawControlText(frame)) return;
    if (IsReplaced(node) || frame.styled.style.contentHidden) return;
    // Generated text is drawn once, in the walk as unvisited.
    if (isHtml && *svg == SvgContext::kNone && !control && state == LinkState::kUnvisited) {
        PseudoElementsBefore(frame, parent.backing);
    }
    if (node.Is(html::Tag::kDetails) && !node.Find("open")) {
        ClosedDetails(std::move(frame));
        return;
    }
    stack_.push_back(std::move(frame));
}

css::Styled PageWalk::StyleOf(const Frame& parent, NodeId id, LinkState state,
                              const ComputedStyle* unvisited) {
    css::Styled styled = unvisited != nullptr
                             ? cascade_.ComputeVisited(id, parent.styled, *unvisited)
                             : cascade_.Compute(id, parent.styled, state);
    if (id == cascade_.HtmlElement()) cascade_.SetRootFontSize(styled.style.fontSize.px);
    if (id == cascade_.Body()) cascade_.SetBodyColour(styled.style.colour);
    return styled;
}

void PageWalk::ClosedDetails(Frame frame) {
    const Node& details = document_[frame.element];
    NodeId summary = html::kNoNode;
    for (NodeId c = details.firstChild; c != html::kNoNode; c = document_[c].nextSibling) {
        if (document_[c].Is(html::Tag::kSummary)) {
            summary = c;
            break;
        }
    }
    if (summary == html::kNoNode) return;
    frame.next = html::kNoNode;
    frame.revisitVisited = false;
    stack_.push_back(std::move(frame));
    Element(stack_.back(), summary, false);
}

void PageWalk::Text(const Frame& parent, NodeId id) {
    const Node& text = document_[id];
    if (!parent.drawsText || text.inTemplateContents) return;
    const ComputedStyle& s = parent.styled.style;
    if (s.visibility != css::Visibility::kVisible) return;
    if (!runs_.HasInk(text.text)) return;
    css::TracedColour colour;
    if (parent.svg == SvgContext::kText) {
        if (s.fill.kind == css::Paint::Kind::kNone) return;
        colour = css::Resolve(s.fill, s.colour);
        colour.rgba = WithOpacity(colour.rgba, s.fillOpacity);
    } else {
        colour = css::Resolve(s.textFill, s.colour);
    }
    Draw(text.text, text.offset, parent, colour.rgba, colour.provenance,
         {id, PlacedText::Box::kText});
}

void PageWalk::DrawPseudo(std::string_view text, std::size_t offset, const Frame& frame,
                          const ComputedStyle& style, const Backing& under, Place place) {
    if (style.visibility != css::Visibility::kVisible || style.fontSize.px <= 0) return;
    const float opacity = frame.opacity * style.opacity;
    if (opacity <= 0) return;
    // Its own background lies between the element's and the text.
    Backing backing = under;
    if (style.backgroundImage != css::BackgroundImage::kNone) {
        backing = {Backing::Kind::kUnmeasured, {}};
    } else {
        backing = PaintColour(backing, WithOpacity(style.backgroundColour.rgba, opacity));
    }
    const css::TracedColour colour = css::Resolve(style.textFill, style.colour);
    const Rgba drawn = WithOpacity(colour.rgba, opacity);
    if (drawn.alpha == 0) return;
    Placed(runs_.Add(text, offset, drawn, backing, Large(style), colour.provenance), place);
}

void PageWalk::Draw(std::string_view text, std::size_t offset, const Frame& frame, Rgba colour,
                    css::Provenance::Id where, Place place) {
    // Text at size 0 draws no ink.
    if (frame.styled.style.fontSize.px <= 0) return;
    colour = WithOpacity(colour, frame.opacity);
    if (colour.alpha == 0) return;  // no ink
    Placed(runs_.Add(text, offset, colour, frame.backing, Large(frame.styled.style), where), place);
}

void PageWalk::Placed(std::size_t run, Place place) {
    PlacedText placed;
    placed.node = treeIndex_.empty() ? place.node - 1 : treeIndex_[place.node];
    placed.run = static_cast<std::uint32_t>(run);
    placed.box = place.box;
    if (place.box != PlacedText::Box::kElement) {
        SetCheck(placed, codePage_, document_[place.node].text);
    }
    placed_.push_back(placed);
}

}  // namespace tintframe::walk
