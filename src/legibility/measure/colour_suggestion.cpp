#include "legibility/measure/colour_suggestion.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "legibility/colour/contrast.h"
#include "legibility/measure/hue_line.h"

namespace tintframe {
namespace {

// The nearest colour found so far that reads.
struct Found {
    std::optional<Rgb> colour;
    double distance = std::numeric_limits<double>::infinity();
    int step = -1;

    // Of two as near, the darker step wins.
    void Offer(const HueCandidate& candidate, int at) {
        if (candidate.distance < distance || (candidate.distance == distance && at < step)) {
            colour = candidate.colour;
            distance = candidate.distance;
            step = at;
        }
    }
};

}  // namespace

ColourAdvisor::ColourAdvisor(const LuminanceHistogram& behind)
    : at45_(behind, kNormalTextRatio), at3_(behind, kLargeTextRatio) {}

ColourSuggestion ColourAdvisor::Suggest(Rgb text) const {
    // Over a picture that spans dark to light often nothing can read.
    if (at45_.Any()) {
        const ColourSuggestion found = Nearest(text, at45_, ColourSuggestion::Reach::kNormalText);
        if (found.reach != ColourSuggestion::Reach::kNone) return found;
    }
    if (at3_.Any()) return Nearest(text, at3_, ColourSuggestion::Reach::kLargeText);
    return {};
}

ColourSuggestion ColourAdvisor::Nearest(Rgb text, const ReadableLuminances& readable,
                                        ColourSuggestion::Reach reach) {
    // The user's own colour is the nearest of all.
    if (readable.Reaches(text)) return {reach, text};
    Found found;

    // Out from the user's lightness, step by step, the nearer side first:
    // no step can be nearer than its gap in lightness, so once the gap
    // passes the nearest colour that reads, the rest cannot beat it.
    const HueLine line(text);
    int up = std::clamp(static_cast<int>(std::ceil(line.OwnStep())), 0, HueLine::kSteps);
    int down = up - 1;
    HueLine::Walk upWalk;
    HueLine::Walk downWalk;
    while (up <= HueLine::kSteps || down >= 0) {
        const bool goDown =
            up > HueLine::kSteps || (down >= 0 && line.LightnessGap(down) <= line.LightnessGap(up));
        const int step = goDown ? down : up;
        if (line.LightnessGap(step) > found.distance) break;
        const HueCandidate candidate = line.At(step, goDown ? downWalk : upWalk);
        if (readable.Reaches(candidate.colour)) found.Offer(candidate, step);
        (goDown ? down : up) += goDown ? -1 : 1;
    }
    if (found.colour) return {reach, *found.colour};
    return {};
}

}  // namespace tintframe
