#pragma once

#include <cstdint>
#include <optional>

#include "legibility/html/document.h"

namespace tintframe::walk {

enum class SvgContext : std::uint8_t {
    kNone,      // HTML content
    kGraphics,  // inside <svg>: shapes, no text drawn
    kText,      // inside <text>, <tspan>, <textPath>: text drawn in its fill
};

// The context an element stands in under a parent in `parent`; none where
// it draws nothing at all (an SVG element outside <svg>, one SVG never
// draws, HTML directly in SVG).
std::optional<SvgContext> SvgContextOfSvg(SvgContext parent, const html::Node& element);
// HTML in HTML, nearly every element, answered inline.
inline std::optional<SvgContext> SvgContextOf(SvgContext parent, const html::Node& element) {
    if (parent == SvgContext::kNone && element.ns != html::Namespace::kSvg) return parent;
    return SvgContextOfSvg(parent, element);
}

}  // namespace tintframe::walk
