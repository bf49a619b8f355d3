#include "legibility/colour/colour_spaces.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace tintframe::colour {
namespace {

using Vector = std::array<double, 3>;
using Matrix = std::array<Vector, 3>;

Vector Multiply(const Matrix& m, const Vector& v) {
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
            m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

// The matrices of CSS Color 4's sample conversions, from linear light to
// CIE XYZ (D65 for all but ProPhoto, which is D50) and back.
constexpr Matrix kSrgbToXyz = {{{506752.0 / 1228815, 87881.0 / 245763, 12673.0 / 70218},
                                {87098.0 / 409605, 175762.0 / 245763, 12673.0 / 175545},
                                {7918.0 / 409605, 87881.0 / 737289, 1001167.0 / 1053270}}};
constexpr Matrix kXyzToSrgb = {{{12831.0 / 3959, -329.0 / 214, -1974.0 / 3959},
                                {-851781.0 / 878810, 1648619.0 / 878810, 36519.0 / 878810},
                                {705.0 / 12673, -2585.0 / 12673, 705.0 / 667}}};
constexpr Matrix kP3ToXyz = {{{608311.0 / 1250200, 189793.0 / 714400, 198249.0 / 1000160},
                              {35783.0 / 156275, 247089.0 / 357200, 198249.0 / 2500400},
                              {0.0, 32229.0 / 714400, 5220557.0 / 5000800}}};
constexpr Matrix kXyzToP3 = {{{446124.0 / 178915, -333277.0 / 357830, -72051.0 / 178915},
                              {-14852.0 / 17905, 63121.0 / 35810, 423.0 / 17905},
                              {11844.0 / 330415, -50337.0 / 660830, 316169.0 / 330415}}};
constexpr Matrix kProPhotoToXyzD50 = {
    {{0.79776664490064230, 0.13518129740053308, 0.03134773412839220},
     {0.28807482881940130, 0.71183523424187300, 0.00008993693872564},
     {0.00000000000000000, 0.00000000000000000, 0.82510460251046020}}};
constexpr Matrix kXyzD50ToProPhoto = {
    {{1.34578688164715830, -0.25557208737979464, -0.05110186497554526},
     {-0.54463070512490190, 1.50824774284514680, 0.02052744743642139},
     {0.00000000000000000, 0.00000000000000000, 1.21196754563894520}}};
constexpr Matrix kA98ToXyz = {{{573536.0 / 994567, 263643.0 / 1420810, 187206.0 / 994567},
                               {591459.0 / 1989134, 6239551.0 / 9945670, 374412.0 / 4972835},
                               {53769.0 / 1989134, 351524.0 / 4972835, 4929758.0 / 4972835}}};
constexpr Matrix kXyzToA98 = {{{1829569.0 / 896150, -506331.0 / 896150, -308931.0 / 896150},
                               {-851781.0 / 878810, 1648619.0 / 878810, 36519.0 / 878810},
                               {16779.0 / 1248040, -147721.0 / 1248040, 1266979.0 / 1248040}}};
constexpr Matrix kRec2020ToXyz = {
    {{63426534.0 / 99577255, 20160776.0 / 139408157, 47086771.0 / 278816314},
     {26158966.0 / 99577255, 472592308.0 / 697040785, 8267143.0 / 139408157},
     {0.0, 19567812.0 / 697040785, 295819943.0 / 278816314}}};
constexpr Matrix kXyzToRec2020 = {
    {{30757411.0 / 17917100, -6372589.0 / 17917100, -4539589.0 / 17917100},
     {-19765991.0 / 29648200, 47925759.0 / 29648200, 467509.0 / 29648200},
     {792561.0 / 44930125, -1921689.0 / 44930125, 42328811.0 / 44930125}}};
// Bradford chromatic adaptation between the two white points.
constexpr Matrix kD65ToD50 = {{{1.0479297925449969, 0.022946870601609652, -0.05019226628920524},
                               {0.02962780877005599, 0.9904344267538799, -0.017073799063418826},
                               {-0.009243040646204504, 0.015055191490298152, 0.7518742814281371}}};
constexpr Matrix kD50ToD65 = {{{0.955473421488075, -0.02309845494876471, 0.06325924320057072},
                               {-0.0283697093338637, 1.0099953980813041, 0.021041441191917323},
                               {0.012314014864481998, -0.020507649298898964, 1.330365926242124}}};
constexpr Matrix kOklabToLms = {{{1.0, 0.3963377773761749, 0.2158037573099136},
                                 {1.0, -0.1055613458156586, -0.0638541728258133},
                                 {1.0, -0.0894841775298119, -1.2914855480194092}}};
constexpr Matrix kLmsToXyz = {{{1.2268798758459243, -0.5578149944602171, 0.2813910456659647},
                               {-0.0405757452148008, 1.1122868032803170, -0.0717110580655164},
                               {-0.0763729366746601, -0.4214933324022432, 1.5869240198367816}}};
constexpr Matrix kXyzToLms = {{{0.8190224379967030, 0.3619062600528904, -0.1288737815209879},
                               {0.0329836539323885, 0.9292868615863434, 0.0361446663506424},
                               {0.0481771893596242, 0.2642395317527308, 0.6335478284694309}}};
constexpr Matrix kLmsToOklab = {{{0.2104542683093140, 0.7936177747023054, -0.0040720430116193},
                                 {1.9779985324311684, -2.4285922420485799, 0.4505937096174110},
                                 {0.0259040424655478, 0.7827717124575296, -0.8086757549230774}}};

constexpr Vector kD50White = {0.3457 / 0.3585, 1.0, (1.0 - 0.3457 - 0.3585) / 0.3585};

// Transfer functions, extended to negative values by symmetry.
template <typename F>
Vector Each(const Vector& v, F f) {
    return {f(v[0]), f(v[1]), f(v[2])};
}

double SrgbToLinear(double x) {
    const double a = std::abs(x);
    if (a <= 0.04045) return x / 12.92;
    return std::copysign(std::pow((a + 0.055) / 1.055, 2.4), x);
}

double SrgbFromLinear(double x) {
    const double a = std::abs(x);
    if (a <= 0.0031308) return 12.92 * x;
    return std::copysign(1.055 * std::pow(a, 1 / 2.4) - 0.055, x);
}

// ProPhoto and Adobe RGB as Chromium draws them: pure power curves, 1.8
// and 2.2, rather than CSS Color 4's (1.8 with a linear toe, and 563/256).
// Against 1,001 greys of each, these tip a rounding half as often.
double ProPhotoToLinear(double x) {
    return std::copysign(std::pow(std::abs(x), 1.8), x);
}

double ProPhotoFromLinear(double x) {
    return std::copysign(std::pow(std::abs(x), 1 / 1.8), x);
}

double A98ToLinear(double x) {
    return std::copysign(std::pow(std::abs(x), 2.2), x);
}

double A98FromLinear(double x) {
    return std::copysign(std::pow(std::abs(x), 1 / 2.2), x);
}

constexpr double kRec2020Alpha = 1.09929682680944;
constexpr double kRec2020Beta = 0.018053968510807;

double Rec2020ToLinear(double x) {
    const double a = std::abs(x);
    if (a < kRec2020Beta * 4.5) return x / 4.5;
    return std::copysign(std::pow((a + kRec2020Alpha - 1) / kRec2020Alpha, 1 / 0.45), x);
}

double Rec2020FromLinear(double x) {
    const double a = std::abs(x);
    if (a <= kRec2020Beta) return 4.5 * x;
    return std::copysign(kRec2020Alpha * std::pow(a, 0.45) - (kRec2020Alpha - 1), x);
}

constexpr double kLabKappa = 24389.0 / 27;
constexpr double kLabEpsilon = 216.0 / 24389;

Vector LabToXyzD50(const Vector& lab) {
    const double f1 = (lab[0] + 16) / 116;
    const double f0 = lab[1] / 500 + f1;
    const double f2 = f1 - lab[2] / 200;
    const auto cube = [](double f) {
        const double f3 = f * f * f;
        return f3 > kLabEpsilon ? f3 : (116 * f - 16) / kLabKappa;
    };
    const double y = lab[0] > kLabKappa * kLabEpsilon ? f1 * f1 * f1 : lab[0] / kLabKappa;
    return {cube(f0) * kD50White[0], y * kD50White[1], cube(f2) * kD50White[2]};
}

Vector XyzD50ToLab(const Vector& xyz) {
    const auto f = [](double v) {
        return v > kLabEpsilon ? std::cbrt(v) : (kLabKappa * v + 16) / 116;
    };
    const double fx = f(xyz[0] / kD50White[0]);
    const double fy = f(xyz[1] / kD50White[1]);
    const double fz = f(xyz[2] / kD50White[2]);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

Vector OklabToXyz(const Vector& oklab) {
    const Vector lms = Multiply(kOklabToLms, oklab);
    return Multiply(kLmsToXyz, Each(lms, [](double c) { return c * c * c; }));
}

Vector XyzToOklab(const Vector& xyz) {
    const Vector lms = Multiply(kXyzToLms, xyz);
    return Multiply(kLmsToOklab, Each(lms, [](double c) { return std::cbrt(c); }));
}

constexpr double kDegrees = 180 / std::numbers::pi;

Vector FromPolar(const Vector& lch) {
    const double h = lch[2] / kDegrees;
    return {lch[0], lch[1] * std::cos(h), lch[1] * std::sin(h)};
}

// Chroma below `epsilon` leaves the hue powerless: missing, though the
// relative colour syntax still reads it. `wrap` brings the hue into 0-360;
// Chromium leaves it in -180-180 going straight from Oklab to OKLCh.
Vector ToPolar(const Vector& lab, double epsilon, bool wrap, bool& hueMissing) {
    const double chroma = std::hypot(lab[1], lab[2]);
    double hue = std::atan2(lab[2], lab[1]) * kDegrees;
    if (wrap && hue < 0) hue += 360;
    hueMissing = !(chroma > epsilon);
    return {lab[0], chroma, hue};
}

// sRGB of hsl with saturation and lightness 0 to 100, as CSS Color 4 has it.
Vector HslToSrgb(const Vector& hsl) {
    double hue = std::fmod(hsl[0], 360);
    if (hue < 0) hue += 360;
    const double s = hsl[1] / 100;
    const double l = hsl[2] / 100;
    const auto f = [&](double n) {
        const double k = std::fmod(n + hue / 30, 12);
        const double a = s * std::min(l, 1 - l);
        return l - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
    };
    return {f(0), f(8), f(4)};
}

// The hue of an sRGB colour in degrees, 0 to 360; none for a grey.
std::optional<double> SrgbHue(const Vector& rgb) {
    const double max = std::max({rgb[0], rgb[1], rgb[2]});
    const double min = std::min({rgb[0], rgb[1], rgb[2]});
    const double d = max - min;
    if (d == 0) return std::nullopt;
    double hue = 0;
    if (max == rgb[0]) {
        hue = (rgb[1] - rgb[2]) / d + (rgb[1] < rgb[2] ? 6 : 0);
    } else if (max == rgb[1]) {
        hue = (rgb[2] - rgb[0]) / d + 2;
    } else {
        hue = (rgb[0] - rgb[1]) / d + 4;
    }
    return hue * 60;
}

Vector SrgbToHsl(const Vector& rgb, bool& hueMissing) {
    const double max = std::max({rgb[0], rgb[1], rgb[2]});
    const double min = std::min({rgb[0], rgb[1], rgb[2]});
    const double lightness = (min + max) / 2;
    const auto rawHue = SrgbHue(rgb);
    double hue = rawHue.value_or(0);
    double saturation = 0;
    if (rawHue && lightness != 0 && lightness != 1) {
        saturation = (max - lightness) / std::min(lightness, 1 - lightness);
    }
    // Colours past the gamut can give a negative saturation: the hue
    // opposite, saturated the other way.
    if (saturation < 0) {
        hue += 180;
        saturation = -saturation;
    }
    if (hue >= 360) hue -= 360;
    hueMissing = !rawHue || saturation < 1e-9;
    return {hue, saturation * 100, lightness * 100};
}

// Whiteness and blackness keep the hue as it is, past the gamut too.
Vector SrgbToHwb(const Vector& rgb, bool& hueMissing) {
    const auto hue = SrgbHue(rgb);
    const double white = std::min({rgb[0], rgb[1], rgb[2]});
    const double black = 1 - std::max({rgb[0], rgb[1], rgb[2]});
    hueMissing = !hue || white + black >= 1 - 1e-9;
    return {hue.value_or(0), white * 100, black * 100};
}

Vector HwbToSrgb(const Vector& hwb) {
    const double white = hwb[1] / 100;
    const double black = hwb[2] / 100;
    if (white + black >= 1) {
        const double grey = white / (white + black);
        return {grey, grey, grey};
    }
    Vector rgb = HslToSrgb({hwb[0], 100, 50});
    for (double& c : rgb) c = c * (1 - white - black) + white;
    return rgb;
}

bool SrgbFamily(Space space) {
    return space == Space::kSrgb || space == Space::kHsl || space == Space::kHwb;
}

Vector Channels(const Colour& colour) {
    Vector v = colour.channels;
    for (int i = 0; i < 3; ++i) {
        if (colour.Missing(i) || std::isnan(v[i])) v[i] = 0;
    }
    return v;
}

Vector ToSrgbFamily(Space space, const Vector& v) {
    if (space == Space::kHsl) return HslToSrgb(v);
    if (space == Space::kHwb) return HwbToSrgb(v);
    return v;
}

Vector ToXyzD65(Space space, const Vector& v) {
    switch (space) {
        case Space::kSrgb:
        case Space::kHsl:
        case Space::kHwb: return Multiply(kSrgbToXyz, Each(ToSrgbFamily(space, v), SrgbToLinear));
        case Space::kSrgbLinear: return Multiply(kSrgbToXyz, v);
        case Space::kDisplayP3: return Multiply(kP3ToXyz, Each(v, SrgbToLinear));
        case Space::kDisplayP3Linear: return Multiply(kP3ToXyz, v);
        case Space::kA98Rgb: return Multiply(kA98ToXyz, Each(v, A98ToLinear));
        case Space::kProPhotoRgb:
            return Multiply(kD50ToD65, Multiply(kProPhotoToXyzD50, Each(v, ProPhotoToLinear)));
        case Space::kRec2020: return Multiply(kRec2020ToXyz, Each(v, Rec2020ToLinear));
        case Space::kXyzD50: return Multiply(kD50ToD65, v);
        case Space::kXyzD65: return v;
        case Space::kLab: return Multiply(kD50ToD65, LabToXyzD50(v));
        case Space::kLch: return Multiply(kD50ToD65, LabToXyzD50(FromPolar(v)));
        case Space::kOklab: return OklabToXyz(v);
        case Space::kOklch: return OklabToXyz(FromPolar(v));
    }
    return v;
}

// Chroma up to which a converted hue counts as powerless. CSS Color 4's
// sample code has 0.0015 for LCH and 0.000004 for OKLCh; Chromium drops the
// hue of both below about 0.02 (0.02 drops it, 0.0208 keeps it).
constexpr double kLchEpsilon = 0.02;
constexpr double kOklchEpsilon = 0.02;

Vector FromXyzD65(Space space, const Vector& xyz, bool& hueMissing) {
    hueMissing = false;
    switch (space) {
        case Space::kSrgb: return Each(Multiply(kXyzToSrgb, xyz), SrgbFromLinear);
        case Space::kHsl:
            return SrgbToHsl(Each(Multiply(kXyzToSrgb, xyz), SrgbFromLinear), hueMissing);
        case Space::kHwb:
            return SrgbToHwb(Each(Multiply(kXyzToSrgb, xyz), SrgbFromLinear), hueMissing);
        case Space::kSrgbLinear: return Multiply(kXyzToSrgb, xyz);
        case Space::kDisplayP3: return Each(Multiply(kXyzToP3, xyz), SrgbFromLinear);
        case Space::kDisplayP3Linear: return Multiply(kXyzToP3, xyz);
        case Space::kA98Rgb: return Each(Multiply(kXyzToA98, xyz), A98FromLinear);
        case Space::kProPhotoRgb:
            return Each(Multiply(kXyzD50ToProPhoto, Multiply(kD65ToD50, xyz)), ProPhotoFromLinear);
        case Space::kRec2020: return Each(Multiply(kXyzToRec2020, xyz), Rec2020FromLinear);
        case Space::kXyzD50: return Multiply(kD65ToD50, xyz);
        case Space::kXyzD65: return xyz;
        case Space::kLab: return XyzD50ToLab(Multiply(kD65ToD50, xyz));
        case Space::kLch:
            return ToPolar(XyzD50ToLab(Multiply(kD65ToD50, xyz)), kLchEpsilon, true, hueMissing);
        case Space::kOklab: return XyzToOklab(xyz);
        case Space::kOklch: return ToPolar(XyzToOklab(xyz), kOklchEpsilon, true, hueMissing);
    }
    return xyz;
}

// To the nearest of 256 steps, halves up. A hair is added so that 26.5
// that came back from 26.5 / 255 as 26.499999999999996 still goes up.
std::uint8_t Step(double value) {
    if (!(value > 0)) return 0;  // NaN too
    if (value >= 1) return 255;
    return static_cast<std::uint8_t>(std::floor(value * 255 + 0.5 + 1e-9));
}

}  // namespace

int HueIndex(Space space) {
    switch (space) {
        case Space::kHsl:
        case Space::kHwb: return 0;
        case Space::kLch:
        case Space::kOklch: return 2;
        default: return -1;
    }
}

Colour FromRgba(Rgba colour) {
    return {Space::kSrgb,
            {colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0},
            colour.alpha / 255.0,
            0};
}

Colour Convert(const Colour& colour, Space to) {
    if (colour.space == to) return colour;
    Colour result{to, {}, colour.alpha, static_cast<std::uint8_t>(colour.missing & kAlphaMissing)};
    const Vector v = Channels(colour);
    bool hueMissing = false;
    if (colour.space == Space::kOklab && to == Space::kOklch) {
        result.channels = ToPolar(v, kOklchEpsilon, false, hueMissing);
    } else if (SrgbFamily(colour.space) && SrgbFamily(to)) {
        const Vector rgb = ToSrgbFamily(colour.space, v);
        if (to == Space::kSrgb) {
            result.channels = rgb;
        } else if (to == Space::kHsl) {
            result.channels = SrgbToHsl(rgb, hueMissing);
        } else {
            result.channels = SrgbToHwb(rgb, hueMissing);
        }
    } else {
        result.channels = FromXyzD65(to, ToXyzD65(colour.space, v), hueMissing);
    }
    if (hueMissing) result.missing |= static_cast<std::uint8_t>(1 << HueIndex(to));
    return result;
}

Vector ToSrgb(const Colour& colour) {
    const Vector v = Channels(colour);
    if (SrgbFamily(colour.space)) return ToSrgbFamily(colour.space, v);
    bool hueMissing = false;
    return FromXyzD65(Space::kSrgb, ToXyzD65(colour.space, v), hueMissing);
}

Rgba Painted(const Colour& colour) {
    const Vector rgb = ToSrgb(colour);
    const double alpha = (colour.missing & kAlphaMissing) != 0 ? 0.0 : colour.alpha;
    return {Step(rgb[0]), Step(rgb[1]), Step(rgb[2]), Step(alpha)};
}

double Luminance(const Colour& colour) {
    const Vector rgb = ToSrgb(colour);
    const auto linear = [](double c) {
        if (!(c > 0)) return 0.0;
        return SrgbToLinear(std::min(c, 1.0));
    };
    return 0.2126 * linear(rgb[0]) + 0.7152 * linear(rgb[1]) + 0.0722 * linear(rgb[2]);
}

}  // namespace tintframe::colour
