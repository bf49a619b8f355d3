#pragma once

#include "legibility/colour/rgb.h"

namespace tintframe {

// A colour a suggestion may choose, and how far it looks from the user's.
struct HueCandidate {
    Rgb colour;
    // Euclidean, in Oklab, between the user's colour and the step's point
    // before rounding to 8 bits: never less than their difference in
    // lightness, which lets a search stop early.
    double distance = 0;
};

// The colours a suggestion chooses from: the text's hue and chroma in Oklch
// at every lightness step from black to white, with the chroma cut only as
// far as sRGB requires, rounded to 8-bit sRGB. A grey keeps to the greys.
class HueLine {
public:
    static constexpr int kSteps = 1000;  // lightness step / kSteps, step 0 to kSteps

    explicit HueLine(Rgb text);

    // The user's own lightness, in steps (not a whole number as a rule).
    double OwnStep() const { return ownLightness_ * kSteps; }
    // How far a step's lightness lies from the user's.
    double LightnessGap(int step) const;

    // The colour at one step. A walker going up or down the line keeps one
    // `Walk` for each direction: it carries where sRGB ended at the last
    // step, a near guess for the next.
    struct Walk {
        int channel = -1;
        double bound = 0;
        double chroma = 0;
    };
    HueCandidate At(int step, Walk& walk) const;

private:
    double ownLightness_;
    double chroma_;
    double cosHue_;
    double sinHue_;
    bool grey_;
};

}  // namespace tintframe
