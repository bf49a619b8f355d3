#include "legibility/measure/outer_colours.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace tintframe {
namespace {

// The lightest corners of an image's colours, each level turned upside
// down first when `inverted` (then they are its darkest).
std::vector<Rgb> Corners(const LuminanceHistogram& image, bool inverted) {
    const auto level = [&](std::uint8_t v) {
        return static_cast<std::uint8_t>(inverted ? 255 - v : v);
    };
    // Of the colours sharing red and green only the one with most blue can
    // be a corner.
    std::vector<std::int16_t> mostBlue(256 * 256, -1);
    image.ForEachColour([&](Rgb colour, std::uint32_t) {
        std::int16_t& blue = mostBlue[std::size_t{level(colour.red)} << 8 | level(colour.green)];
        blue = std::max<std::int16_t>(blue, level(colour.blue));
    });
    // By red from the top, then green, so that every colour that could outdo
    // one comes before it. highestBlue[g]: the most blue among the corners
    // kept so far with at least g green (all have at least as much red).
    std::array<int, 256> highestBlue;
    highestBlue.fill(-1);
    std::vector<Rgb> corners;
    for (int red = 255; red >= 0; --red) {
        for (int green = 255; green >= 0; --green) {
            const int blue = mostBlue[static_cast<std::size_t>(red << 8 | green)];
            if (blue < 0 || highestBlue[static_cast<std::size_t>(green)] >= blue) continue;
            corners.push_back({level(static_cast<std::uint8_t>(red)),
                               level(static_cast<std::uint8_t>(green)),
                               level(static_cast<std::uint8_t>(blue))});
            for (int g = 0; g <= green; ++g) {
                int& most = highestBlue[static_cast<std::size_t>(g)];
                most = std::max(most, blue);
            }
        }
    }
    return corners;
}

}  // namespace

std::vector<Rgb> LightestCorners(const LuminanceHistogram& image) {
    return Corners(image, false);
}

std::vector<Rgb> DarkestCorners(const LuminanceHistogram& image) {
    return Corners(image, true);
}

}  // namespace tintframe
