#pragma once

#include "legibility/colour/rgb.h"
#include "legibility/colour/rgba.h"

namespace tintframe {

// `top` painted over an opaque `bottom`, channel by channel in sRGB, rounded
// to 8 bits exactly as the browser's rasteriser does, so a translucent text
// colour or backing is known for every pixel of the image.
Rgb Over(Rgba top, Rgb bottom);

}  // namespace tintframe
