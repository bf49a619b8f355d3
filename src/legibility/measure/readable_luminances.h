#pragma once

#include <utility>
#include <vector>

#include "legibility/colour/rgb.h"
#include "legibility/measure/luminance_histogram.h"

namespace tintframe {

// The text luminances that reach a ratio over every pixel of an image. Over
// a photograph they are a few intervals (below the darkest pixels, above the
// lightest, and in any wide gap between), found once per image, so a colour
// is judged in a few comparisons instead of a search of the histogram.
class ReadableLuminances {
public:
    // `image` must outlive this.
    ReadableLuminances(const LuminanceHistogram& image, double ratio);

    // Exactly whether image.LowestRatio(text) >= ratio: a luminance too near
    // an interval's end for the arithmetic to be sure asks the histogram.
    bool Reaches(Rgb text) const;
    // Whether any colour at all reaches it.
    bool Any() const { return any_; }

private:
    const LuminanceHistogram& image_;
    double ratio_;
    std::vector<std::pair<double, double>> intervals_;  // in order, apart
    bool any_ = false;
};

}  // namespace tintframe
