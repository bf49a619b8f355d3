#include "legibility/measure/row_advice.h"

#include "legibility/colour/blend.h"

namespace tintframe {

struct RowAdvisor::Behind {
    explicit Behind(LuminanceHistogram colours)
        : histogram(std::move(colours)), advisor(histogram) {}

    LuminanceHistogram histogram;
    ColourAdvisor advisor;  // over histogram
};

RowAdvisor::RowAdvisor(const LuminanceHistogram& image) : image_(image) {}

RowAdvisor::~RowAdvisor() = default;

const ColourAdvisor& RowAdvisor::ColoursOver(const Backing& backing) {
    if (backing.kind == Backing::Kind::kImage) {
        if (!colours_) colours_.emplace(image_);
        return *colours_;
    }
    const Rgba colour = backing.colour;
    const std::uint32_t key = Packed(colour.Channels()) << 8 | colour.alpha;
    std::unique_ptr<Behind>& behind = behind_[key];
    if (!behind) {
        LuminanceHistogram::Builder builder;
        if (backing.kind == Backing::Kind::kOpaque) {
            builder.AddOpaque(colour.Channels(), 1);
        } else {
            image_.ForEachColour(
                [&](Rgb pixel, std::uint32_t) { builder.AddOpaque(Over(colour, pixel), 1); });
        }
        behind = std::make_unique<Behind>(builder.Finish());
    }
    return behind->advisor;
}

std::optional<RowAdvice> RowAdvisor::Advise(const TextRun& run) {
    if (run.backing.kind == Backing::Kind::kUnmeasured) return std::nullopt;
    RowAdvice advice;
    advice.colour = ColoursOver(run.backing).Suggest(run.colour.Channels());
    advice.backingApplies = run.backing.kind != Backing::Kind::kOpaque;
    if (advice.backingApplies) {
        if (!backings_) backings_.emplace(image_);
        advice.backing = backings_->Suggest(run.colour);
    }
    return advice;
}

}  // namespace tintframe
