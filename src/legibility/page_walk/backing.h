#pragma once

#include "legibility/page_walk/page_colours.h"

namespace tintframe {

// What lies behind an element's content once its background colour is
// painted over `below`: an opaque colour covers everything; a translucent one
// blends with an opaque colour under it, or stays translucent over the image
// (composited with translucent colours between); nothing changes what is
// behind a background image that cannot be measured unless it covers it.
Backing PaintColour(const Backing& below, Rgba colour);

}  // namespace tintframe
