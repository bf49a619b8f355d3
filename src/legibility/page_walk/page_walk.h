#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "legibility/css/cascade.h"
#include "legibility/html/document.h"
#include "legibility/page_walk/backing.h"
#include "legibility/page_walk/control_text.h"
#include "legibility/page_walk/placed_text.h"
#include "legibility/page_walk/svg_context.h"
#include "legibility/page_walk/text_runs.h"
#include "text/ansi_encoder.h"
#include "text/code_page.h"

// The walk of the page's tree in order that finds which text is drawn in
// which colour over what. Its parts, one file each: the walk and plain text
// (page_walk.cpp), backgrounds (walk_backgrounds.cpp), form controls and
// placeholders (walk_controls.cpp), pseudo-elements and markers
// (walk_pseudo_elements.cpp); where SVG draws text is svg_context.h.
namespace tintframe::walk {

// One element being walked, with what its descendants need of it.
struct Frame {
    html::NodeId element = html::kNoNode;
    html::NodeId next = html::kNoNode;  // the next child to walk
    css::Styled styled;
    Backing backing;    // what lies behind the element's content
    float opacity = 1;  // the product of its and its ancestors' opacity
    css::LinkState state = css::LinkState::kUnvisited;
    SvgContext svg = SvgContext::kNone;
    bool drawsText = true;        // its text children are drawn (when visible)
    bool revisitVisited = false;  // a link: walked again as visited once done
    bool generates = false;       // may have ::before and ::after
};

class PageWalk {
public:
    PageWalk(const html::Document& document, css::Cascade& cascade, TextRunBuilder& runs,
             std::vector<PlacedText>* placed, const CodePage& codePage, const AnsiEncoder& encoder);

    // Walks the whole tree; gives the page's canvas background.
    Rgb Walk();

private:
    // `unvisited`: in the visited pass, the link's style from the first.
    void Element(Frame& parent, html::NodeId id, bool visitedPass,
                 const css::ComputedStyle* unvisited = nullptr);
    // The element's style, and what the cascade keeps of the root's and the body's.
    css::Styled StyleOf(const Frame& parent, html::NodeId id, css::LinkState state,
                        const css::ComputedStyle* unvisited);
    // Done with the element on top: its ::after, then a link again as visited.
    void Leave();
    // The link on top walked again in its visited state: both states can show.
    void RevisitAsVisited();
    // A closed <details> shows its first <summary> only.
    void ClosedDetails(Frame frame);
    void Text(const Frame& parent, html::NodeId id);

    // walk_backgrounds.cpp: the element's own background laid over what
    // is behind it (the root's and the body's on the canvas).
    void PaintBackground(Frame& frame, const html::Node& node);

    // walk_controls.cpp: the text an <input>, <select> or <textarea> draws
    // itself; false where its children are not drawn.
    bool DrawControlText(const Frame& frame);
    void Placeholder(const Frame& frame, const ControlText& placeholder);

    // walk_pseudo_elements.cpp: what an element's rules draw around and in
    // it before its children: its marker, ::before, ::first-letter and
    // ::first-line; `outside` is what lies behind a marker outside the item.
    void PseudoElementsBefore(Frame& frame, const Backing& outside);
    // ::before or ::after of the frame's element.
    void Generated(const Frame& frame, css::PseudoElement which);
    // ::first-letter and ::first-line of a block, where a rule gives them a style.
    void FirstLineAndLetter(const Frame& frame);
    // A list item's marker; `outside` is what lies behind it outside the item.
    void Marker(const Frame& frame, const Backing& outside);
    // What a content value draws, and whether any of it is ink.
    std::string ContentText(const html::Node& node, const css::Content& content, bool& ink);
    // The first marker of the item's list style, as the page's text holds it.
    std::string ListMarkerText(const css::ComputedStyle& item) const;

    // Which node's boxes a drawn text lies in.
    struct Place {
        html::NodeId node = html::kNoNode;
        PlacedText::Box box = PlacedText::Box::kText;
    };
    void Draw(std::string_view text, std::size_t offset, const Frame& frame, Rgba colour,
              css::Provenance::Id where, Place place);
    // Text a pseudo-element of the frame's element draws, in its own style.
    void DrawPseudo(std::string_view text, std::size_t offset, const Frame& frame,
                    const css::ComputedStyle& style, const Backing& under, Place place);
    void Placed(std::size_t run, Place place);

    const html::Document& document_;
    css::Cascade& cascade_;
    TextRunBuilder& runs_;
    std::vector<PlacedText>* placed_;  // null: where texts stand is not asked
    std::vector<std::uint32_t> treeIndex_;
    const CodePage& codePage_;
    const AnsiEncoder& encoder_;
    std::vector<Frame> stack_;
    Rgb pageBackground_{255, 255, 255};
    int quoteDepth_ = 0;  // open-quote less close-quote so far, in tree order
};

}  // namespace tintframe::walk
