#pragma once

#include "legibility/colour/rgb.h"
#include "legibility/measure/luminance_histogram.h"
#include "legibility/measure/readable_luminances.h"

namespace tintframe {

// A colour of the text's own hue that reads over every pixel behind it.
struct ColourSuggestion {
    enum class Reach {
        kNormalText,  // 4.5:1 over every pixel
        kLargeText,   // no colour of the hue reaches 4.5:1; this one reaches 3:1
        kNone,        // not even 3:1: no colour of this hue reads over these pixels
    };
    Reach reach = Reach::kNone;
    Rgb colour;
};

// Suggests text colours over one image. Made once per image.
class ColourAdvisor {
public:
    // `behind`, the pixels as they stand behind the text, must outlive this.
    explicit ColourAdvisor(const LuminanceHistogram& behind);

    // The colour nearest to `text` in Oklab that keeps its hue (in Oklch),
    // changes its lightness and gives up chroma only where sRGB cannot hold
    // it, and reads over every pixel behind: at 4.5:1 if any such colour
    // does, else at 3:1. The lightness is tried in steps of 1/1000 of
    // Oklab's range, each step judged exactly against every distinct colour.
    ColourSuggestion Suggest(Rgb text) const;

private:
    static ColourSuggestion Nearest(Rgb text, const ReadableLuminances& readable,
                                    ColourSuggestion::Reach reach);

    ReadableLuminances at45_;
    ReadableLuminances at3_;
};

}  // namespace tintframe
