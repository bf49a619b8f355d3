#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "legibility/colour/rgba.h"
#include "legibility/measure/backing_suggestion.h"
#include "legibility/measure/colour_suggestion.h"
#include "legibility/measure/luminance_histogram.h"
#include "legibility/page_walk/text_run.h"

namespace tintframe {

// What would make a row read: a colour of its hue over what lies behind it,
// and the least black or white backing over the image.
struct RowAdvice {
    ColourSuggestion colour;
    // Over the image only: a text over an opaque colour has no backing to
    // suggest (its own backing colour is what to change).
    bool backingApplies = true;
    // The least backing; none when neither black nor white makes it read.
    std::optional<Rgba> backing;
};

// The suggestions for the rows over one image, each part made once and
// only when a row needs it: the advisors over the image, and over the image
// under each translucent backing or over each opaque colour the rows have.
class RowAdvisor {
public:
    // `image` must outlive the advisor.
    explicit RowAdvisor(const LuminanceHistogram& image);
    RowAdvisor(const RowAdvisor&) = delete;
    RowAdvisor& operator=(const RowAdvisor&) = delete;
    ~RowAdvisor();

    // For a run over the image, over a translucent backing laid over it, or
    // over an opaque colour; none for a run over what is not measured. The
    // colour is opaque, of the text's own hue, over the pixels as they stand
    // behind the text (the backing blended into each); the backing takes
    // the place of the run's own, as BackingAdvisor says.
    std::optional<RowAdvice> Advise(const TextRun& run);

private:
    // The distinct colours behind a text: the image's under a backing, or
    // one opaque colour. Each counts once: the advisors ask only which
    // colours there are.
    struct Behind;
    const ColourAdvisor& ColoursOver(const Backing& backing);

    const LuminanceHistogram& image_;
    std::optional<ColourAdvisor> colours_;
    std::optional<BackingAdvisor> backings_;
    std::map<std::uint32_t, std::unique_ptr<Behind>> behind_;  // by the backing's RGBA
};

}  // namespace tintframe
