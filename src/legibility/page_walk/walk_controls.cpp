/*
 * Draws the text of a form control, either its value or its placeholder. DrawControlText treats a
 * textarea apart, because its text is its child nodes, and asks TextOfControl about the others. It
 * returns true where the text is in the children, which it leaves to the caller. Both paths pass a
 * placeholder to Placeholder, which draws it in its own computed style, or in a fixed colour where
 * there is none.
 */
#include <optional>

#include "legibility/page_walk/control_text.h"
#include "legibility/page_walk/page_walk.h"

namespace tintframe::walk {

using css::ComputedStyle;
using html::Node;
using html::NodeId;

bool PageWalk::DrawControlText(const Frame& frame) {
    const Node& node = document_[frame.element];
    if (node.Is(html::Tag::kTextarea)) {
        // Its text is its children; with none that has ink, its placeholder.
        bool hasText = false;
        for (NodeId c = node.firstChild; c != html::kNoNode; c = document_[c].nextSibling) {
            if (document_[c].kind == Node::Kind::kText && runs_.HasInk(document_[c].text)) {
                hasText = true;
            }
        }
        if (!hasText) {
            const ControlText placeholder = TextareaPlaceholder(document_, frame.element);
            if (placeholder.kind == ControlText::Kind::kPlaceholder) {
                Placeholder(frame, placeholder);
            }
        }
        return true;
    }
    const ComputedStyle& s = frame.styled.style;
    const ControlText text = TextOfControl(document_, frame.element, encoder_);
    // A blank value draws no ink (an empty one shows the placeholder).
    const bool drawn = s.visibility == css::Visibility::kVisible && runs_.HasInk(text.text);
    // The control's visibility holds back only a value. A placeholder goes on regardless, for its
    // own computed style may differ from the control's.
    if (drawn && text.kind == ControlText::Kind::kValue) {
        const css::TracedColour colour = css::Resolve(s.textFill, s.colour);
        Draw(text.text, text.offset, frame, colour.rgba, colour.provenance,
             {frame.element, PlacedText::Box::kElement});
    } else if (text.kind == ControlText::Kind::kPlaceholder) {
        Placeholder(frame, text);
    }
    return text.kind == ControlText::Kind::kChildren;
}

void PageWalk::Placeholder(const Frame& frame, const ControlText& placeholder) {
    // A placeholder of nothing but blanks ends here, before any style is computed for it.
    if (!runs_.HasInk(placeholder.text)) return;
    const std::optional<ComputedStyle> style =
        cascade_.ComputePseudo(frame.element, css::PseudoElement::kPlaceholder, frame.styled.style);
    if (!style) {
        // The browser's own sheet always gives one; without it, its grey.
        if (frame.styled.style.visibility != css::Visibility::kVisible) return;
        // The fixed colour is written nowhere in the page, so it carries no provenance and adds no
        // spelling to its run.
        Draw(placeholder.text, placeholder.offset, frame, kPlaceholderColour,
             css::Provenance::kNone, {frame.element, PlacedText::Box::kElement});
        return;
    }
    DrawPseudo(placeholder.text, placeholder.offset, frame, *style, frame.backing,
               {frame.element, PlacedText::Box::kElement});
}

}  // namespace tintframe::walk
