#pragma once

#include <optional>
#include <string>

#include "legibility/colour/rgba.h"
#include "legibility/measure/luminance_histogram.h"

namespace tintframe {

// The least backing that makes `text` read at 4.5:1 over every pixel of
// `image`: black or white with the smallest alpha, in the browser's own
// steps of 1/255, whichever needs less (black when both need the same).
// The backing takes the place of any the text stands on now, so `image`
// holds the image's own pixels. Alpha 0 when the text reads already; none
// when neither black nor white at any alpha makes it read.
std::optional<Rgba> SuggestBacking(Rgba text, const LuminanceHistogram& image);

// The backing as CSS to write: "rgba(0,0,0,0.537)", the alpha with as few
// decimals as give the same step.
std::string BackingCss(Rgba backing);

}  // namespace tintframe
