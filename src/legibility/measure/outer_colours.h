#pragma once

#include <vector>

#include "legibility/colour/rgb.h"
#include "legibility/measure/luminance_histogram.h"

namespace tintframe {

// The colours of an image that no other colour of it equals or exceeds in
// every channel. Whatever is done to every pixel channel by channel, if it
// never lowers a lighter level below a darker one (a backing laid over the
// image, say), the lightest result is one of these; a photograph has a few
// hundred of them among its hundreds of thousands of colours.
std::vector<Rgb> LightestCorners(const LuminanceHistogram& image);

// The same from below: no other colour equals or falls under them in every
// channel.
std::vector<Rgb> DarkestCorners(const LuminanceHistogram& image);

}  // namespace tintframe
