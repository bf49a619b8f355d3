#include "legibility/measure/colour_suggestion.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>
#include <span>
#include <tuple>

#include "legibility/colour/contrast.h"
#include "legibility/measure/hue_line.h"

namespace tintframe {
namespace {

// The first colour in `order` (nearest first) that reaches `ratio` over
// every pixel of `behind`.
std::optional<Rgb> NearestReaching(const HueLine& line, std::span<const std::size_t> order,
                                   const LuminanceHistogram& behind, double ratio) {
    for (const std::size_t index : order) {
        if (behind.LowestRatio(line[index].colour) >= ratio) return line[index].colour;
    }
    return std::nullopt;
}

}  // namespace

ColourSuggestion SuggestColour(Rgb text, const LuminanceHistogram& behind) {
    const HueLine line = ColoursOfHue(text);
    // Nearest first; of two as near, the darker.
    std::array<std::size_t, std::tuple_size_v<HueLine>> order{};
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return line[a].distance < line[b].distance;
    });
    if (const auto colour = NearestReaching(line, order, behind, kNormalTextRatio)) {
        return {ColourSuggestion::Reach::kNormalText, *colour};
    }
    if (const auto colour = NearestReaching(line, order, behind, kLargeTextRatio)) {
        return {ColourSuggestion::Reach::kLargeText, *colour};
    }
    return {};
}

}  // namespace tintframe
