#include "legibility/page_walk/control_text.h"
#include "legibility/page_walk/page_walk.h"

namespace tintframe::walk {

void PageWalk::PaintBackground(Frame& frame, const html::Node& node) {
    const css::ComputedStyle& style = frame.styled.style;
    // Painted where it has a box and is visible; the root's and the body's
    // go to the canvas, which is painted whatever their visibility.
    const bool canvas = frame.element == cascade_.HtmlElement() || frame.element == cascade_.Body();
    const bool paints = style.display != css::Display::kContents &&
                        (style.visibility == css::Visibility::kVisible || canvas) &&
                        node.ns != html::Namespace::kSvg;
    if (!paints) return;
    if (style.backgroundImage == css::BackgroundImage::kOther) {
        frame.backing = {Backing::Kind::kUnmeasured, {}};
        return;
    }
    const bool dropDownFace = style.nativeFace && node.Is(html::Tag::kSelect) && !IsListBox(node);
    const Rgba face = dropDownFace ? kDropDownFace : style.backgroundColour.rgba;
    frame.backing = PaintColour(frame.backing, WithOpacity(face, frame.opacity));
    if (style.backgroundImage == css::BackgroundImage::kPageImage) {
        if (frame.backing.kind == Backing::Kind::kOpaque) {
            pageBackground_ = frame.backing.colour.Channels();
        }
        frame.backing = {Backing::Kind::kImage, {}};
    }
}

}  // namespace tintframe::walk
