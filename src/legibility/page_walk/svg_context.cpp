/*
 * Derives an element's drawing context from its parent's, so that one small value can be carried
 * down the tree. The order of the tests matters: the namespace first, then the way in through an
 * svg element, then the names never drawn, and last the narrower rules inside text.
 */
#include "legibility/page_walk/svg_context.h"

#include <string_view>

namespace tintframe::walk {
namespace {

bool IsSvgNeverDrawn(std::string_view name) {
    for (const std::string_view n :
         {"defs", "symbol", "clipPath", "mask", "pattern", "marker", "linearGradient",
          "radialGradient", "filter", "title", "desc", "metadata", "style", "script"}) {
        if (name == n) return true;
    }
    return false;
}

bool IsSvgTextChild(std::string_view name) {
    return name == "tspan" || name == "textPath" || name == "a" || name == "tref";
}

}  // namespace

std::optional<SvgContext> SvgContextOfSvg(SvgContext parent, const html::Node& element) {
    if (element.ns != html::Namespace::kSvg) {
        // HTML or MathML directly in SVG is not drawn.
        if (parent != SvgContext::kNone) return std::nullopt;
        return parent;
    }
    if (parent == SvgContext::kNone) {
        if (element.name != "svg") return std::nullopt;
        return SvgContext::kGraphics;
    }
    if (IsSvgNeverDrawn(element.name)) return std::nullopt;
    if (parent == SvgContext::kText) {
        if (!IsSvgTextChild(element.name)) return std::nullopt;
        return parent;
    }
    if (element.name == "text") return SvgContext::kText;
    // Back under HTML rules: HTML children, refused under kGraphics, are accepted below this
    // element.
    if (element.name == "foreignObject") return SvgContext::kNone;
    return parent;
}

}  // namespace tintframe::walk
