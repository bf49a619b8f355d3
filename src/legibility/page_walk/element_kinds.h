#pragma once

#include "legibility/html/document.h"

namespace tintframe::walk {

// An element whose content the page does not draw: an image, a frame, an
// embedded object, media.
bool IsReplaced(const html::Node& node);

// An <input>, <select> or <textarea>: it draws its own text.
bool IsFormControl(const html::Node& node);

}  // namespace tintframe::walk
