// rgb(), hsl(), hwb(), lab(), lch(), oklab(), oklch() and color(), with the
// relative colour syntax ("from <color>"), as CSS Color 4 and 5 define them
// and as Chromium clamps them.
#include <array>
#include <cmath>
#include <limits>

#include "legibility/colour/colour_numeric.h"
#include "legibility/colour/colour_parsing.h"

namespace tintframe::colour {
namespace {

constexpr double kNoLimit = std::numeric_limits<double>::infinity();

// How one channel is written and kept.
struct Channel {
    enum class Kind { kNumberOrPercent, kHue } kind = Kind::kNumberOrPercent;
    double numberScale = 1;      // kept = number * numberScale
    double percentScale = 1;     // kept = percent / 100 * percentScale
    double min = -kNoLimit;      // clamped to [min, max] when written out, not
    double max = kNoLimit;       // when computed from another colour
    bool clampRelative = false;  // clamped in the relative syntax too
};

struct Function {
    Space space;
    bool commas;  // the legacy comma-separated form is allowed
    std::array<Channel, 3> channels;
    std::array<std::string_view, 3> keywords;
};

constexpr Channel kRgbChannel{Channel::Kind::kNumberOrPercent, 1 / 255.0, 1, 0, 1, false};
constexpr Channel kHue{Channel::Kind::kHue};
// hsl's saturation and lightness and hwb's whiteness and blackness: below
// zero they clamp, above a hundred they do not.
constexpr Channel kAtLeastZero{Channel::Kind::kNumberOrPercent, 1, 100, 0, kNoLimit, false};
constexpr Channel kLabLightness{Channel::Kind::kNumberOrPercent, 1, 100, 0, 100, true};
constexpr Channel kOklabLightness{Channel::Kind::kNumberOrPercent, 1, 1, 0, 1, true};
constexpr Channel kChroma{Channel::Kind::kNumberOrPercent, 1, 150, 0, kNoLimit, true};
constexpr Channel kOkChroma{Channel::Kind::kNumberOrPercent, 1, 0.4, 0, kNoLimit, true};
constexpr Channel kLabAxis{Channel::Kind::kNumberOrPercent, 1, 125};
constexpr Channel kOklabAxis{Channel::Kind::kNumberOrPercent, 1, 0.4};
constexpr Channel kUnit{Channel::Kind::kNumberOrPercent, 1, 1};

constexpr Function kRgb{
    Space::kSrgb, true, {kRgbChannel, kRgbChannel, kRgbChannel}, {"r", "g", "b"}};
constexpr Function kHsl{Space::kHsl, true, {kHue, kAtLeastZero, kAtLeastZero}, {"h", "s", "l"}};
constexpr Function kHwb{Space::kHwb, false, {kHue, kAtLeastZero, kAtLeastZero}, {"h", "w", "b"}};
constexpr Function kLab{Space::kLab, false, {kLabLightness, kLabAxis, kLabAxis}, {"l", "a", "b"}};
constexpr Function kLch{Space::kLch, false, {kLabLightness, kChroma, kHue}, {"l", "c", "h"}};
constexpr Function kOklab{
    Space::kOklab, false, {kOklabLightness, kOklabAxis, kOklabAxis}, {"l", "a", "b"}};
constexpr Function kOklch{
    Space::kOklch, false, {kOklabLightness, kOkChroma, kHue}, {"l", "c", "h"}};

const Function* FunctionNamed(std::string_view name) {
    if (NameIs(name, "rgb") || NameIs(name, "rgba")) return &kRgb;
    if (NameIs(name, "hsl") || NameIs(name, "hsla")) return &kHsl;
    if (NameIs(name, "hwb")) return &kHwb;
    if (NameIs(name, "lab")) return &kLab;
    if (NameIs(name, "lch")) return &kLch;
    if (NameIs(name, "oklab")) return &kOklab;
    if (NameIs(name, "oklch")) return &kOklch;
    return nullptr;
}

// A channel as written: a number, a percentage or (for a hue) an angle.
struct Written {
    bool none = false;
    Numeric value;
};

bool IsNone(const ValueToken& token) {
    return token.kind == ValueTokenKind::kIdent && NameIs(token.name, "none");
}

std::optional<Written> ConsumeWritten(TokenStream& args, const MathScope& math, bool allowNone) {
    const ValueToken token = args.Next();
    if (IsNone(token)) {
        if (!allowNone) return std::nullopt;
        return Written{true, {}};
    }
    const auto value = ConsumeNumeric(token, args, math);
    if (!value) return std::nullopt;
    return Written{false, *value};
}

// The kept value of a channel; none when the type does not fit.
std::optional<double> Kept(const Written& written, const Channel& channel, bool relative) {
    const Numeric& n = written.value;
    double value = 0;
    if (channel.kind == Channel::Kind::kHue) {
        if (!n.IsNumber() && !n.IsAngle()) return std::nullopt;
        value = n.value;
        // An infinite or undefined hue is no hue: 0.
        if (!std::isfinite(value)) return 0.0;
        return value;
    }
    if (n.IsNumber()) {
        value = n.value * channel.numberScale;
    } else if (n.IsPercentage()) {
        value = n.value / 100 * channel.percentScale;
    } else {
        return std::nullopt;
    }
    if (std::isnan(value)) return 0.0;
    if (!relative || channel.clampRelative)
        value = std::fmin(std::fmax(value, channel.min), channel.max);
    return value;
}

std::optional<double> KeptAlpha(const Written& written) {
    const Numeric& n = written.value;
    double value = 0;
    if (n.IsNumber()) {
        value = n.value;
    } else if (n.IsPercentage()) {
        value = n.value / 100;
    } else {
        return std::nullopt;
    }
    if (std::isnan(value)) return 0.0;
    return std::fmin(std::fmax(value, 0.0), 1.0);
}

// The relative syntax's origin colour in `space`, and its channels as
// keywords (a missing one counts as zero).
struct Origin {
    Colour colour;
    ChannelKeywords keywords;
};

Origin MakeOrigin(const Colour& from, Space space, const std::array<std::string_view, 3>& names,
                  const std::array<Channel, 3>& channels) {
    Origin origin{Convert(from, space), {}};
    for (std::size_t i = 0; i < 3; ++i) {
        // A channel written "none" is zero; a converted one holds its value
        // even when missing (a grey's hue).
        origin.keywords.names[i] = names[i];
        origin.keywords.values[i] = origin.colour.channels[i] / channels[i].numberScale;
    }
    origin.keywords.names[3] = "alpha";
    origin.keywords.values[3] =
        (origin.colour.missing & kAlphaMissing) != 0 ? 0.0 : origin.colour.alpha;
    return origin;
}

// "c1 c2 c3 [/ alpha]" after the optional "from <color>" and color()'s space.
std::optional<Colour> ModernChannels(TokenStream& args, Space space,
                                     const std::array<Channel, 3>& channels, const Origin* origin) {
    const MathScope math{origin ? &origin->keywords : nullptr, 0};
    Colour colour{space, {}, origin ? origin->colour.alpha : 1.0, 0};
    if (origin) colour.missing = origin->colour.missing & kAlphaMissing;
    for (std::size_t i = 0; i < 3; ++i) {
        const auto written = ConsumeWritten(args, math, true);
        if (!written) return std::nullopt;
        if (written->none) {
            colour.missing |= static_cast<std::uint8_t>(1 << i);
            continue;
        }
        const auto kept = Kept(*written, channels[i], origin != nullptr);
        if (!kept) return std::nullopt;
        colour.channels[i] = *kept;
    }
    const ValueToken next = args.Next();
    if (next.kind == ValueTokenKind::kSlash) {
        const auto written = ConsumeWritten(args, math, true);
        if (!written) return std::nullopt;
        colour.missing &= static_cast<std::uint8_t>(~kAlphaMissing);
        if (written->none) {
            colour.missing |= kAlphaMissing;
        } else {
            const auto alpha = KeptAlpha(*written);
            if (!alpha) return std::nullopt;
            colour.alpha = *alpha;
        }
        if (args.Next().kind != ValueTokenKind::kEnd) return std::nullopt;
    } else if (next.kind != ValueTokenKind::kEnd) {
        return std::nullopt;
    }
    return colour;
}

// "c1, c2, c3 [, alpha]", the first already read: rgb() wants three
// numbers or three percentages, hsl() a hue and two percentages; no "none".
std::optional<Colour> LegacyChannels(const Written& first, TokenStream& args,
                                     const Function& function) {
    const MathScope math;
    Colour colour{function.space, {}, 1.0, 0};
    const bool rgb = function.space == Space::kSrgb;
    for (std::size_t i = 0; i < 3; ++i) {
        std::optional<Written> written = first;
        if (i > 0) {
            if (args.Next().kind != ValueTokenKind::kComma) return std::nullopt;
            written = ConsumeWritten(args, math, false);
            if (!written) return std::nullopt;
        }
        const Numeric& n = written->value;
        if (rgb && i > 0 && n.IsPercentage() != first.value.IsPercentage()) return std::nullopt;
        if (!rgb && i > 0 && !n.IsPercentage()) return std::nullopt;
        const auto kept = Kept(*written, function.channels[i], false);
        if (!kept) return std::nullopt;
        colour.channels[i] = *kept;
    }
    ValueToken next = args.Next();
    if (next.kind == ValueTokenKind::kComma) {
        const auto written = ConsumeWritten(args, math, false);
        if (!written) return std::nullopt;
        const auto alpha = KeptAlpha(*written);
        if (!alpha) return std::nullopt;
        colour.alpha = *alpha;
        next = args.Next();
    }
    if (next.kind != ValueTokenKind::kEnd) return std::nullopt;
    return colour;
}

bool IsFrom(TokenStream& args) {
    const ValueToken token = args.Peek();
    if (token.kind != ValueTokenKind::kIdent || !NameIs(token.name, "from")) return false;
    args.Next();
    return true;
}

std::optional<Colour> NamedFunction(const Function& function, TokenStream& args,
                                    const ParseScope& scope) {
    if (IsFrom(args)) {
        const auto from = ConsumeColour(args, scope.Deeper());
        if (!from) return std::nullopt;
        const Origin origin =
            MakeOrigin(*from, function.space, function.keywords, function.channels);
        return ModernChannels(args, function.space, function.channels, &origin);
    }
    // The first channel decides between the two forms: a comma after it
    // makes the legacy one.
    TokenStream probe = args;
    const auto first = ConsumeWritten(probe, MathScope{}, true);
    if (function.commas && first && !first->none && probe.Peek().kind == ValueTokenKind::kComma) {
        return LegacyChannels(*first, probe, function);
    }
    return ModernChannels(args, function.space, function.channels, nullptr);
}

// color( [from <color>]? <space> c1 c2 c3 [/ alpha]? )
std::optional<Colour> ColorFunction(TokenStream& args, const ParseScope& scope) {
    std::optional<Colour> from;
    if (IsFrom(args)) {
        from = ConsumeColour(args, scope.Deeper());
        if (!from) return std::nullopt;
    }
    const ValueToken name = args.Next();
    if (name.kind != ValueTokenKind::kIdent) return std::nullopt;
    const auto space = PredefinedSpace(name.name, false);
    if (!space) return std::nullopt;
    const bool xyz = *space == Space::kXyzD50 || *space == Space::kXyzD65;
    const std::array<std::string_view, 3> names =
        xyz ? std::array<std::string_view, 3>{"x", "y", "z"}
            : std::array<std::string_view, 3>{"r", "g", "b"};
    const std::array<Channel, 3> channels = {kUnit, kUnit, kUnit};
    if (from) {
        const Origin origin = MakeOrigin(*from, *space, names, channels);
        return ModernChannels(args, *space, channels, &origin);
    }
    return ModernChannels(args, *space, channels, nullptr);
}

}  // namespace

std::optional<Colour> ColourFunction(std::string_view name, TokenStream& args,
                                     const ParseScope& scope) {
    if (NameIs(name, "color")) return ColorFunction(args, scope);
    const Function* function = FunctionNamed(name);
    if (function == nullptr) return std::nullopt;
    return NamedFunction(*function, args, scope);
}

std::optional<Space> PredefinedSpace(std::string_view name, bool polar) {
    static constexpr std::array<std::pair<std::string_view, Space>, 16> kSpaces = {{
        {"srgb", Space::kSrgb},
        {"srgb-linear", Space::kSrgbLinear},
        {"display-p3", Space::kDisplayP3},
        {"display-p3-linear", Space::kDisplayP3Linear},
        {"a98-rgb", Space::kA98Rgb},
        {"prophoto-rgb", Space::kProPhotoRgb},
        {"rec2020", Space::kRec2020},
        {"xyz", Space::kXyzD65},
        {"xyz-d50", Space::kXyzD50},
        {"xyz-d65", Space::kXyzD65},
        // color-mix() also mixes in these.
        {"hsl", Space::kHsl},
        {"hwb", Space::kHwb},
        {"lab", Space::kLab},
        {"lch", Space::kLch},
        {"oklab", Space::kOklab},
        {"oklch", Space::kOklch},
    }};
    for (std::size_t i = 0; i < kSpaces.size(); ++i) {
        if (i >= 10 && !polar) break;
        if (NameIs(name, kSpaces[i].first)) return kSpaces[i].second;
    }
    return std::nullopt;
}

}  // namespace tintframe::colour
