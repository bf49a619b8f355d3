#include "legibility/measure/hue_line.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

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

// The linear values halfway between neighbouring 8-bit levels: a linear
// value's level is how many of them lie below it, which is what rounding
// its sRGB encoding gives, without a pow().
std::array<double, 255> HalfwayLevels() {
    std::array<double, 255> table{};
    for (int level = 0; level < 255; ++level) {
        const double c = (level + 0.5) / 255.0;
        table[static_cast<std::size_t>(level)] =
            c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    return table;
}

const std::array<double, 255> kHalfway = HalfwayLevels();

std::uint8_t Encoded(double linear) {
    return static_cast<std::uint8_t>(std::lower_bound(kHalfway.begin(), kHalfway.end(), linear) -
                                     kHalfway.begin());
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

// The lightness, hue and chroma of one step, and the cone responses
// (before cubing) that they make: each is lightness + chroma * slope.
struct Ray {
    double lightness;
    double cosHue;
    double sinHue;

    std::array<double, 3> Slopes() const {
        return {0.3963377774 * cosHue + 0.2158037573 * sinHue,
                -0.1055613458 * cosHue - 0.0638541728 * sinHue,
                -0.0894841775 * cosHue - 1.2914855480 * sinHue};
    }
    LinearRgb At(double chroma) const {
        return ToLinearRgb({lightness, chroma * cosHue, chroma * sinHue});
    }
};

constexpr std::array<std::array<double, 3>, 3> kConesToRgb = {{
    {4.0767416621, -3.3077115913, 0.2309699292},
    {-1.2684380046, 2.6097574011, -0.3413193965},
    {-0.0041960863, -0.7034186147, 1.7076147010},
}};

double Channel(const LinearRgb& c, int channel) {
    return channel == 0 ? c.r : channel == 1 ? c.g : c.b;
}

// Where sRGB ends along a ray, the last step's edge a good guess for this
// one's: Newton's method on the channel that left the gamut there, taken
// only when it lands on an edge that channel really leaves by.
using Edge = HueLine::Walk;

std::optional<double> OnEdge(const Ray& ray, const Edge& guess) {
    if (guess.channel < 0) return std::nullopt;
    const std::array<double, 3> slopes = ray.Slopes();
    const auto& weights = kConesToRgb[static_cast<std::size_t>(guess.channel)];
    double chroma = guess.chroma;
    double slope = 0;
    for (int i = 0; i < 8; ++i) {
        double value = 0;
        slope = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            const double cone = ray.lightness + chroma * slopes[k];
            value += weights[k] * cone * cone * cone;
            slope += weights[k] * 3 * slopes[k] * cone * cone;
        }
        if (slope == 0) return std::nullopt;
        const double step = (value - guess.bound) / slope;
        chroma -= step;
        if (std::abs(step) < 1e-12) break;
    }
    // Leaving through this channel, and inside the gamut up to here.
    const bool leaves = guess.bound == 1 ? slope > 0 : slope < 0;
    if (!(chroma > 0) || !leaves || !InGamut(ray.At(chroma))) return std::nullopt;
    return chroma;
}

// The most chroma up to `chroma` that sRGB holds on the ray, fine enough
// that an 8-bit level never depends on it; `edge` carries where the last
// step's gamut ended over to the next.
double ChromaInGamut(const Ray& ray, double chroma, Edge& edge) {
    const LinearRgb full = ray.At(chroma);
    if (InGamut(full)) {
        edge = {};
        return chroma;
    }
    double most = 0;
    if (const auto onEdge = OnEdge(ray, edge); onEdge && *onEdge < chroma) {
        most = *onEdge;
    } else {
        double low = 0;
        double high = chroma;
        for (int i = 0; i < 40; ++i) {
            const double mid = (low + high) / 2;
            (InGamut(ray.At(mid)) ? low : high) = mid;
        }
        most = low;
    }
    // The channel that leaves first just past the edge.
    const LinearRgb past = ray.At(most * (1 + 1e-6) + 1e-9);
    edge = {};
    double worst = 0;
    for (int channel = 0; channel < 3; ++channel) {
        const double value = Channel(past, channel);
        if (value - 1 > worst) edge = {channel, 1, most}, worst = value - 1;
        if (-value > worst) edge = {channel, 0, most}, worst = -value;
    }
    return most;
}

}  // namespace

HueLine::HueLine(Rgb text) {
    const Oklab own = ToOklab(text);
    ownLightness_ = own.l;
    chroma_ = std::hypot(own.a, own.b);
    // Below this a colour is a grey as far as 8 bits can tell: its hue is noise.
    constexpr double kGrey = 1e-4;
    grey_ = chroma_ < kGrey;
    const double hue = grey_ ? 0 : std::atan2(own.b, own.a);
    cosHue_ = std::cos(hue);
    sinHue_ = std::sin(hue);
    if (grey_) chroma_ = 0;
}

double HueLine::LightnessGap(int step) const {
    return std::abs(static_cast<double>(step) / kSteps - ownLightness_);
}

HueCandidate HueLine::At(int step, Walk& walk) const {
    const Ray ray{static_cast<double>(step) / kSteps, cosHue_, sinHue_};
    const double chroma = grey_ ? 0 : ChromaInGamut(ray, chroma_, walk);
    const LinearRgb linear = ray.At(chroma);
    const double gap = LightnessGap(step);
    return {{Encoded(linear.r), Encoded(linear.g), Encoded(linear.b)},
            std::sqrt(gap * gap + (chroma_ - chroma) * (chroma_ - chroma))};
}

}  // namespace tintframe
