#include "legibility/measure/backing_suggestion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "legibility/colour/blend.h"
#include "legibility/colour/contrast.h"
#include "legibility/measure/outer_colours.h"

namespace tintframe {
namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

Rgba WithAlpha(Rgb colour, int alpha) {
    return {colour.red, colour.green, colour.blue, static_cast<std::uint8_t>(alpha)};
}

bool Reads(Rgba text, Rgba backing, Rgb pixel) {
    const Rgb behind = Over(backing, pixel);
    const Rgb drawn = text.Opaque() ? text.Channels() : Over(text, behind);
    return ContrastRatio(drawn, behind) >= kNormalTextRatio;
}

// Whether `text` reads over every one of `pixels` with `backing` laid on them.
bool ReadsOver(Rgba text, Rgba backing, std::span<const Rgb> pixels) {
    return std::all_of(pixels.begin(), pixels.end(),
                       [&](Rgb pixel) { return Reads(text, backing, pixel); });
}

// The least alpha of `colour` with which the text reads, when more alpha
// never makes it read worse; none when even 255 does not.
std::optional<int> LeastAlpha(Rgba text, Rgb colour, std::span<const Rgb> pixels) {
    if (!ReadsOver(text, WithAlpha(colour, 255), pixels)) return std::nullopt;
    int failing = -1;  // below every alpha, or one where the text fails
    int reading = 255;
    while (reading - failing > 1) {
        const int mid = (failing + reading) / 2;
        (ReadsOver(text, WithAlpha(colour, mid), pixels) ? reading : failing) = mid;
    }
    return reading;
}

// Every alpha in turn, black before white at each, for text whose reading
// does not grow steadily with the alpha. The pixel that failed last is
// tried first: it mostly fails the next alpha too, so only the answer costs
// a pass over every colour.
std::optional<Rgba> FirstReading(Rgba text, std::span<const Rgb> pixels) {
    std::array<std::size_t, 2> lastFailed{0, 0};
    for (int alpha = 0; alpha <= 255; ++alpha) {
        for (std::size_t side = 0; side < 2; ++side) {
            const Rgba backing = WithAlpha(side == 0 ? kBlack : kWhite, alpha);
            if (!Reads(text, backing, pixels[lastFailed[side]])) continue;
            const auto failed = std::find_if(pixels.begin(), pixels.end(), [&](Rgb pixel) {
                return !Reads(text, backing, pixel);
            });
            if (failed == pixels.end()) return backing;
            lastFailed[side] = static_cast<std::size_t>(failed - pixels.begin());
        }
    }
    return std::nullopt;
}

}  // namespace

BackingAdvisor::BackingAdvisor(const LuminanceHistogram& image)
    : image_(image), lightest_(LightestCorners(image)), darkest_(DarkestCorners(image)) {
    all_.reserve(image.ColourCount());
    image.ForEachColour([&](Rgb colour, std::uint32_t) { all_.push_back(colour); });
}

std::optional<Rgba> BackingAdvisor::Suggest(Rgba text) const {
    constexpr Rgba kNoBacking{0, 0, 0, 0};
    if (text.Opaque()) {
        if (image_.LowestRatio(text.Channels()) >= kNormalTextRatio) return kNoBacking;
        const double luminance = RelativeLuminance(text.Channels());
        const bool overDark = ContrastRatio(luminance, 0.0) >= kNormalTextRatio;
        const bool overLight = ContrastRatio(luminance, 1.0) >= kNormalTextRatio;
        // Text that can read only over darker pixels reads once the lightest
        // pixel, darkened, is dark enough: more black never hurts it, and
        // white never helps. The same the other way round.
        if (overDark != overLight) {
            const Rgb colour = overDark ? kBlack : kWhite;
            const auto alpha = LeastAlpha(text, colour, overDark ? lightest_ : darkest_);
            if (!alpha) return std::nullopt;
            return WithAlpha(colour, *alpha);
        }
    }
    // A mid-tone that reads over both black and white, or translucent text
    // that a backing changes too: no order to lean on, so every step.
    if (all_.empty()) return std::nullopt;
    return FirstReading(text, all_);
}

std::string BackingCss(Rgba backing) {
    std::string alpha = backing.alpha == 0 ? "0" : "1";
    if (backing.alpha != 0 && backing.alpha != 255) {
        // Three decimals always tell 255 steps apart; fewer often do.
        for (int decimals = 1; decimals <= 3; ++decimals) {
            std::array<char, 16> text{};
            std::snprintf(text.data(), text.size(), "%.*f", decimals, backing.alpha / 255.0);
            if (std::lround(std::strtod(text.data(), nullptr) * 255) != backing.alpha) continue;
            alpha = text.data();
            while (alpha.back() == '0') alpha.pop_back();
            break;
        }
    }
    return "rgba(" + std::to_string(backing.red) + "," + std::to_string(backing.green) + "," +
           std::to_string(backing.blue) + "," + alpha + ")";
}

}  // namespace tintframe
