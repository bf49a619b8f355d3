// color-mix(): two colours mixed in a colour space, as CSS Color 5 defines
// it and Chromium ships it: the space may be left out (Oklab), a polar
// space takes a hue interpolation method, percentages are normalised and a
// sum below 100% becomes an alpha multiplier.
#include <array>
#include <cmath>

#include "legibility/colour/colour_numeric.h"
#include "legibility/colour/colour_parsing.h"

namespace tintframe::colour {
namespace {

enum class HueMethod { kShorter, kLonger, kIncreasing, kDecreasing };

// CSS Color 4's analogous components: a missing one carries over into the
// space the colours are mixed in.
enum class Analogue : std::uint8_t {
    kNone,
    kRed,
    kGreen,
    kBlue,
    kLightness,
    kColourfulness,
    kHue,
    kA,
    kB
};

std::array<Analogue, 3> Analogues(Space space) {
    using A = Analogue;
    switch (space) {
        case Space::kLab:
        case Space::kOklab: return {A::kLightness, A::kA, A::kB};
        case Space::kLch:
        case Space::kOklch: return {A::kLightness, A::kColourfulness, A::kHue};
        case Space::kHsl: return {A::kHue, A::kColourfulness, A::kLightness};
        case Space::kHwb: return {A::kHue, A::kNone, A::kNone};
        default: return {A::kRed, A::kGreen, A::kBlue};
    }
}

Colour InMixingSpace(const Colour& colour, Space space) {
    Colour converted = Convert(colour, space);
    if (colour.space == space) return converted;
    const auto from = Analogues(colour.space);
    const auto to = Analogues(space);
    for (int i = 0; i < 3; ++i) {
        if (!colour.Missing(i) || from[static_cast<std::size_t>(i)] == Analogue::kNone) continue;
        for (int j = 0; j < 3; ++j) {
            if (to[static_cast<std::size_t>(j)] == from[static_cast<std::size_t>(i)]) {
                converted.missing |= static_cast<std::uint8_t>(1 << j);
            }
        }
    }
    return converted;
}

std::optional<HueMethod> HueMethodNamed(std::string_view name) {
    if (NameIs(name, "shorter")) return HueMethod::kShorter;
    if (NameIs(name, "longer")) return HueMethod::kLonger;
    if (NameIs(name, "increasing")) return HueMethod::kIncreasing;
    if (NameIs(name, "decreasing")) return HueMethod::kDecreasing;
    return std::nullopt;
}

// The hues moved so that going straight from one to the other takes the
// way the method asks for.
void FixHues(double& h1, double& h2, HueMethod method) {
    const auto normal = [](double h) {
        h = std::fmod(h, 360);
        return h < 0 ? h + 360 : h;
    };
    h1 = normal(h1);
    h2 = normal(h2);
    const double d = h2 - h1;
    switch (method) {
        case HueMethod::kShorter:
            if (d > 180) {
                h1 += 360;
            } else if (d < -180) {
                h2 += 360;
            }
            break;
        case HueMethod::kLonger:
            if (d > 0 && d < 180) {
                h1 += 360;
            } else if (d > -180 && d <= 0) {
                h2 += 360;
            }
            break;
        case HueMethod::kIncreasing:
            if (d < 0) h2 += 360;
            break;
        case HueMethod::kDecreasing:
            if (d > 0) h1 += 360;
            break;
    }
}

struct Part {
    Colour colour;
    std::optional<double> percentage;
};

// A colour and its optional percentage, either way round.
std::optional<Part> ConsumePart(TokenStream& args, const ParseScope& scope) {
    Part part;
    bool haveColour = false;
    for (int item = 0; item < 2; ++item) {
        const ValueToken token = args.Peek();
        if (token.kind == ValueTokenKind::kEnd || token.kind == ValueTokenKind::kComma) break;
        const bool percentage =
            token.kind == ValueTokenKind::kPercentage ||
            (token.kind == ValueTokenKind::kFunction && IsMathFunction(token.name));
        if (percentage) {
            if (part.percentage) return std::nullopt;
            args.Next();
            const auto value = ConsumeNumeric(token, args, MathScope{});
            if (!value || !value->IsPercentage()) return std::nullopt;
            // A literal past 0-100% is an error; a calculation is clamped.
            double p = value->value;
            if (token.kind == ValueTokenKind::kPercentage && (p < 0 || p > 100))
                return std::nullopt;
            if (std::isnan(p)) p = 0;
            part.percentage = std::fmin(std::fmax(p, 0.0), 100.0);
        } else {
            if (haveColour) return std::nullopt;
            const auto colour = ConsumeColour(args, scope);
            if (!colour) return std::nullopt;
            part.colour = *colour;
            haveColour = true;
        }
    }
    if (!haveColour) return std::nullopt;
    return part;
}

Colour Mix(Colour a, Colour b, double weightA, double weightB, HueMethod method) {
    const int hue = HueIndex(a.space);
    // A missing channel takes the other colour's.
    for (int i = 0; i < 3; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (a.Missing(i) && !b.Missing(i)) a.channels[k] = b.channels[k];
        if (b.Missing(i) && !a.Missing(i)) b.channels[k] = a.channels[k];
    }
    const bool alphaMissingA = (a.missing & kAlphaMissing) != 0;
    const bool alphaMissingB = (b.missing & kAlphaMissing) != 0;
    if (alphaMissingA && !alphaMissingB) a.alpha = b.alpha;
    if (alphaMissingB && !alphaMissingA) b.alpha = a.alpha;
    const bool alphaMissing = alphaMissingA && alphaMissingB;
    const double alphaA = alphaMissing ? 1.0 : a.alpha;
    const double alphaB = alphaMissing ? 1.0 : b.alpha;

    Colour mixed{a.space, {}, 1.0, static_cast<std::uint8_t>(a.missing & b.missing)};
    const double alpha = alphaA * weightA + alphaB * weightB;
    for (int i = 0; i < 3; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (mixed.Missing(i)) continue;
        if (i == hue) {
            double h1 = a.channels[k];
            double h2 = b.channels[k];
            FixHues(h1, h2, method);
            mixed.channels[k] = h1 * weightA + h2 * weightB;
            continue;
        }
        // Premultiplied by alpha, then divided back.
        const double premultiplied =
            a.channels[k] * alphaA * weightA + b.channels[k] * alphaB * weightB;
        mixed.channels[k] = alpha == 0 ? premultiplied : premultiplied / alpha;
    }
    mixed.alpha = alphaMissing ? 0.0 : alpha;
    return mixed;
}

}  // namespace

// color-mix( [in <space> [<hue-method> hue]?]? , <color> && <percentage>?,
//            <color> && <percentage>? )
std::optional<Colour> ColourMix(TokenStream& args, const ParseScope& scope) {
    Space space = Space::kOklab;
    HueMethod method = HueMethod::kShorter;
    const ValueToken first = args.Peek();
    if (first.kind == ValueTokenKind::kIdent && NameIs(first.name, "in")) {
        args.Next();
        const ValueToken name = args.Next();
        if (name.kind != ValueTokenKind::kIdent) return std::nullopt;
        const auto named = PredefinedSpace(name.name, true);
        if (!named) return std::nullopt;
        space = *named;
        ValueToken next = args.Next();
        if (next.kind == ValueTokenKind::kIdent && HueIndex(space) >= 0) {
            const auto hueMethod = HueMethodNamed(next.name);
            const ValueToken hue = args.Next();
            if (!hueMethod || hue.kind != ValueTokenKind::kIdent || !NameIs(hue.name, "hue")) {
                return std::nullopt;
            }
            method = *hueMethod;
            next = args.Next();
        }
        if (next.kind != ValueTokenKind::kComma) return std::nullopt;
    }

    const ParseScope deeper = scope.Deeper();
    const auto part1 = ConsumePart(args, deeper);
    if (!part1 || args.Next().kind != ValueTokenKind::kComma) return std::nullopt;
    const auto part2 = ConsumePart(args, deeper);
    if (!part2 || args.Next().kind != ValueTokenKind::kEnd) return std::nullopt;

    double p1 = 50;
    double p2 = 50;
    if (part1->percentage && part2->percentage) {
        p1 = *part1->percentage;
        p2 = *part2->percentage;
    } else if (part1->percentage) {
        p1 = *part1->percentage;
        p2 = 100 - p1;
    } else if (part2->percentage) {
        p2 = *part2->percentage;
        p1 = 100 - p2;
    }
    const double sum = p1 + p2;
    // Less than 100% in all leaves the mix that much transparent; nothing at
    // all mixes half and half, fully transparent.
    const double multiplier = sum < 100 ? sum / 100 : 1.0;
    const double weight1 = sum == 0 ? 0.5 : p1 / sum;
    const double weight2 = sum == 0 ? 0.5 : p2 / sum;

    Colour mixed = Mix(InMixingSpace(part1->colour, space), InMixingSpace(part2->colour, space),
                       weight1, weight2, method);
    mixed.alpha *= multiplier;
    // Chromium keeps a mix's lightness from going below zero, though not
    // from going past white.
    const bool labLike = space == Space::kLab || space == Space::kLch || space == Space::kOklab ||
                         space == Space::kOklch;
    if (labLike) mixed.channels[0] = std::fmax(mixed.channels[0], 0.0);
    return mixed;
}

}  // namespace tintframe::colour
