#include "legibility/measure/readable_luminances.h"

#include <limits>

#include "legibility/colour/contrast.h"

namespace tintframe {
namespace {

// Far wider than the rounding of a few operations on luminances up to 1.
constexpr double kDoubt = 1e-9;

}  // namespace

ReadableLuminances::ReadableLuminances(const LuminanceHistogram& image, double ratio)
    : image_(image), ratio_(ratio) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // Text of luminance t reaches the ratio over a darker pixel p while
    // t + 0.05 >= ratio (p + 0.05), and over a lighter one while
    // p + 0.05 >= ratio (t + 0.05): between two neighbouring pixel
    // luminances it reads from the first bound to the second.
    double darker = -kInfinity;
    image.ForEachColour([&](Rgb colour, std::uint32_t) {
        const double lighter = RelativeLuminance(colour);
        const double from = darker == -kInfinity ? -kInfinity : ratio * (darker + 0.05) - 0.05;
        const double to = (lighter + 0.05) / ratio - 0.05;
        if (from <= to) intervals_.emplace_back(from, to);
        darker = lighter;
    });
    if (darker != -kInfinity) intervals_.emplace_back(ratio * (darker + 0.05) - 0.05, kInfinity);
    for (const auto& [from, to] : intervals_) {
        any_ = any_ || (from < 1 + kDoubt && to > -kDoubt);
    }
}

bool ReadableLuminances::Reaches(Rgb text) const {
    const double luminance = RelativeLuminance(text);
    bool near = false;
    for (const auto& [from, to] : intervals_) {
        if (luminance >= from + kDoubt && luminance <= to - kDoubt) return true;
        if (luminance > from - kDoubt && luminance < to + kDoubt) near = true;
    }
    return near && image_.LowestRatio(text) >= ratio_;
}

}  // namespace tintframe
