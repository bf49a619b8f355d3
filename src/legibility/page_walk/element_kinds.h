#pragma once

#include "legibility/html/document.h"

namespace tintframe::walk {

// An element whose content the page does not draw: an image, a frame, an
// embedded object, media.
bool IsReplaced(const html::Node& node);

// An <input>, <select> or <textarea>: it draws its own text.
// Inline: asked of every element the walk meets.
inline bool IsFormControl(const html::Node& node) {
    return node.Is(html::Tag::kInput) || node.Is(html::Tag::kSelect) ||
           node.Is(html::Tag::kTextarea);
}

}  // namespace tintframe::walk
