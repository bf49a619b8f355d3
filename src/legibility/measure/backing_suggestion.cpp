#include "legibility/measure/backing_suggestion.h"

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

// Whether `text` reads over every one of `pixels` with `backing` laid on them.
bool ReadsOver(Rgba text, Rgba backing, std::span<const Rgb> pixels) {
    for (const Rgb pixel : pixels) {
        const Rgb behind = Over(backing, pixel);
        const Rgb drawn = text.Opaque() ? text.Channels() : Over(text, behind);
        if (ContrastRatio(drawn, behind) < kNormalTextRatio) return false;
    }
    return true;
}

// The least alpha of `colour` with which the text reads, when more alpha
// never makes it read worse; none when even 255 does not.
std::optional<int> LeastAlpha(Rgba text, Rgb colour, std::span<const Rgb> pixels) {
    if (!ReadsOver(text, WithAlpha(colour, 255), pixels)) return std::nullopt;
    int failing = -1;  // ReadsOver is false here (or below every alpha)
    int reading = 255;
    while (reading - failing > 1) {
        const int mid = (failing + reading) / 2;
        (ReadsOver(text, WithAlpha(colour, mid), pixels) ? reading : failing) = mid;
    }
    return reading;
}

// Every alpha tried in turn, black before white at each: for text whose
// reading does not grow steadily with the alpha.
std::optional<Rgba> FirstReading(Rgba text, std::span<const Rgb> pixels) {
    for (int alpha = 0; alpha <= 255; ++alpha) {
        for (const Rgb colour : {kBlack, kWhite}) {
            if (ReadsOver(text, WithAlpha(colour, alpha), pixels)) return WithAlpha(colour, alpha);
        }
    }
    return std::nullopt;
}

std::vector<Rgb> AllColours(const LuminanceHistogram& image) {
    std::vector<Rgb> colours;
    colours.reserve(image.ColourCount());
    image.ForEachColour([&](Rgb colour, std::uint32_t) { colours.push_back(colour); });
    return colours;
}

}  // namespace

std::optional<Rgba> SuggestBacking(Rgba text, const LuminanceHistogram& image) {
    constexpr Rgba kNoBacking{0, 0, 0, 0};
    if (text.Opaque() && image.LowestRatio(text.Channels()) >= kNormalTextRatio) return kNoBacking;
    if (text.Opaque()) {
        const double luminance = RelativeLuminance(text.Channels());
        const bool overDark = ContrastRatio(luminance, 0.0) >= kNormalTextRatio;
        const bool overLight = ContrastRatio(luminance, 1.0) >= kNormalTextRatio;
        // Text that can read only over darker pixels reads once the lightest
        // pixel, darkened, is dark enough: more black never hurts it, and
        // white never helps. The same the other way round.
        if (overDark && !overLight) {
            if (const auto alpha = LeastAlpha(text, kBlack, LightestCorners(image))) {
                return WithAlpha(kBlack, *alpha);
            }
            return std::nullopt;
        }
        if (overLight && !overDark) {
            if (const auto alpha = LeastAlpha(text, kWhite, DarkestCorners(image))) {
                return WithAlpha(kWhite, *alpha);
            }
            return std::nullopt;
        }
    }
    // A mid-tone that reads over both black and white, or translucent text
    // that a backing changes too: no order to lean on, so every step.
    return FirstReading(text, AllColours(image));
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
