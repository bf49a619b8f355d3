#include "legibility/colour/contrast.h"

#include <array>
#include <cmath>

namespace tintframe {
namespace {

// The linear value of each 8-bit sRGB level, computed once, before main: a
// colour's luminance is three lookups, with no pow() and no check whether
// the table is ready, which the histogram's sorting of its colours notices.
std::array<double, 256> LinearLevels() {
    std::array<double, 256> table{};
    for (int level = 0; level < 256; ++level) {
        const double c = level / 255.0;
        table[level] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    return table;
}

const std::array<double, 256> kLinearLevels = LinearLevels();

}  // namespace

double RelativeLuminance(Rgb colour) {
    return 0.2126 * kLinearLevels[colour.red] + 0.7152 * kLinearLevels[colour.green] +
           0.0722 * kLinearLevels[colour.blue];
}

double ContrastRatio(double luminanceA, double luminanceB) {
    const double lighter = luminanceA > luminanceB ? luminanceA : luminanceB;
    const double darker = luminanceA > luminanceB ? luminanceB : luminanceA;
    return (lighter + 0.05) / (darker + 0.05);
}

double ContrastRatio(Rgb a, Rgb b) {
    return ContrastRatio(RelativeLuminance(a), RelativeLuminance(b));
}

}  // namespace tintframe
