#include "legibility/measure/hue_line.h"

#include <algorithm>
#include <cmath>

namespace tintframe {
namespace {

struct Oklab {
    double l;
    double a;
    double b;
};

struct LinearRgb {
    double r;
    double g;
    double b;
};

std::array<double, 256> LinearLevels() {
    std::array<double, 256> table{};
    for (int level = 0; level < 256; ++level) {
        const double c = level / 255.0;
        table[static_cast<std::size_t>(level)] =
            c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    return table;
}

const std::array<double, 256> kLinear = LinearLevels();

std::uint8_t Encoded(double linear) {
    const double c = std::clamp(linear, 0.0, 1.0);
    const double v = c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    return static_cast<std::uint8_t>(std::lround(v * 255));
}

// Oklab's published matrices, from linear sRGB through cone responses.
Oklab ToOklab(Rgb colour) {
    const double r = kLinear[colour.red];
    const double g = kLinear[colour.green];
    const double b = kLinear[colour.blue];
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

LinearRgb ToLinearRgb(Oklab colour) {
    const double l = colour.l + 0.3963377774 * colour.a + 0.2158037573 * colour.b;
    const double m = colour.l - 0.1055613458 * colour.a - 0.0638541728 * colour.b;
    const double s = colour.l - 0.0894841775 * colour.a - 1.2914855480 * colour.b;
    const double l3 = l * l * l;
    const double m3 = m * m * m;
    const double s3 = s * s * s;
    return {4.0767416621 * l3 - 3.3077115913 * m3 + 0.2309699292 * s3,
            -1.2684380046 * l3 + 2.6097574011 * m3 - 0.3413193965 * s3,
            -0.0041960863 * l3 - 0.7034186147 * m3 + 1.7076147010 * s3};
}

bool InGamut(const LinearRgb& c) {
    constexpr double kSlack = 1e-9;
    return c.r >= -kSlack && c.r <= 1 + kSlack && c.g >= -kSlack && c.g <= 1 + kSlack &&
           c.b >= -kSlack && c.b <= 1 + kSlack;
}

// The most chroma up to `chroma` that sRGB holds at this lightness and hue;
// far finer than an 8-bit level.
double ChromaInGamut(double lightness, double chroma, double cosHue, double sinHue) {
    const auto fits = [&](double c) {
        return InGamut(ToLinearRgb({lightness, c * cosHue, c * sinHue}));
    };
    if (fits(chroma)) return chroma;
    double low = 0;
    double high = chroma;
    for (int i = 0; i < 24; ++i) {
        const double mid = (low + high) / 2;
        (fits(mid) ? low : high) = mid;
    }
    return low;
}

double Distance(const Oklab& x, const Oklab& y) {
    return std::sqrt((x.l - y.l) * (x.l - y.l) + (x.a - y.a) * (x.a - y.a) +
                     (x.b - y.b) * (x.b - y.b));
}

}  // namespace

HueLine ColoursOfHue(Rgb text) {
    const Oklab own = ToOklab(text);
    const double chroma = std::hypot(own.a, own.b);
    // Below this a colour is a grey as far as 8 bits can tell: its hue is noise.
    constexpr double kGrey = 1e-4;
    const bool grey = chroma < kGrey;
    const double hue = grey ? 0 : std::atan2(own.b, own.a);
    const double cosHue = std::cos(hue);
    const double sinHue = std::sin(hue);
    HueLine line{};
    for (int step = 0; step <= kLightnessSteps; ++step) {
        const double lightness = static_cast<double>(step) / kLightnessSteps;
        const double c = grey ? 0 : ChromaInGamut(lightness, chroma, cosHue, sinHue);
        const LinearRgb linear = ToLinearRgb({lightness, c * cosHue, c * sinHue});
        HueCandidate& candidate = line[static_cast<std::size_t>(step)];
        candidate.colour = {Encoded(linear.r), Encoded(linear.g), Encoded(linear.b)};
        candidate.distance = Distance(ToOklab(candidate.colour), own);
    }
    line.back() = {text, 0};
    return line;
}

}  // namespace tintframe
