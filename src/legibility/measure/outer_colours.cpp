#include "legibility/measure/outer_colours.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace tintframe {
namespace {

// The lightest corners of colours given as levels (for the darkest, the
// caller turns every level upside down).
std::vector<Rgb> Corners(std::vector<Rgb> colours) {
    // By red from the top, then green, then blue, so that every colour that
    // could outdo one comes before it.
    std::sort(colours.begin(), colours.end(),
              [](const Rgb& a, const Rgb& b) { return Packed(a) > Packed(b); });
    // The highest blue among the corners kept so far with at least this much
    // green; all of them have at least as much red as the colour at hand.
    std::array<int, 256> highestBlue;
    highestBlue.fill(-1);
    std::vector<Rgb> corners;
    for (const Rgb colour : colours) {
        if (highestBlue[colour.green] >= colour.blue) continue;
        corners.push_back(colour);
        for (int green = 0; green <= colour.green; ++green) {
            int& blue = highestBlue[static_cast<std::size_t>(green)];
            blue = std::max(blue, static_cast<int>(colour.blue));
        }
    }
    return corners;
}

Rgb Inverted(Rgb colour) {
    return {static_cast<std::uint8_t>(255 - colour.red),
            static_cast<std::uint8_t>(255 - colour.green),
            static_cast<std::uint8_t>(255 - colour.blue)};
}

std::vector<Rgb> Colours(const LuminanceHistogram& image, bool inverted) {
    std::vector<Rgb> colours;
    colours.reserve(image.ColourCount());
    image.ForEachColour([&](Rgb colour, std::uint32_t) {
        colours.push_back(inverted ? Inverted(colour) : colour);
    });
    return colours;
}

}  // namespace

std::vector<Rgb> LightestCorners(const LuminanceHistogram& image) {
    return Corners(Colours(image, false));
}

std::vector<Rgb> DarkestCorners(const LuminanceHistogram& image) {
    std::vector<Rgb> corners = Corners(Colours(image, true));
    for (Rgb& colour : corners) colour = Inverted(colour);
    return corners;
}

}  // namespace tintframe
