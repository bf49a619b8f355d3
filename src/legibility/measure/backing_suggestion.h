#pragma once

#include <optional>
#include <string>
#include <vector>

#include "legibility/colour/rgba.h"
#include "legibility/measure/luminance_histogram.h"

namespace tintframe {

// Finds the least backing that makes a text colour read over an image.
// Made once per image: it keeps the image's colours in the shapes the
// search needs.
class BackingAdvisor {
public:
    // `image` must outlive the advisor.
    explicit BackingAdvisor(const LuminanceHistogram& image);

    // The least backing that makes `text` read at 4.5:1 over every pixel:
    // black or white with the smallest alpha, in the browser's own steps of
    // 1/255, whichever needs less (black when both need the same). The
    // backing takes the place of any the text stands on now, so it is laid
    // over the image's own pixels. Alpha 0 when the text reads already;
    // none when neither black nor white at any alpha makes it read.
    std::optional<Rgba> Suggest(Rgba text) const;

private:
    const LuminanceHistogram& image_;
    std::vector<Rgb> lightest_;  // LightestCorners
    std::vector<Rgb> darkest_;   // DarkestCorners
    std::vector<Rgb> all_;       // every distinct colour
};

// The backing as CSS to write: "rgba(0,0,0,0.537)", the alpha with as few
// decimals as give the same step.
std::string BackingCss(Rgba backing);

}  // namespace tintframe
