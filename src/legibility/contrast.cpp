#include "legibility/contrast.h"

#include <array>
#include <cmath>

namespace tintframe {
namespace {

// The linear value of each 8-bit sRGB level, computed once: pixels are
// counted by colour and never pay for pow().
const std::array<double, 256>& LinearLevels() {
    static const std::array<double, 256> levels = [] {
        std::array<double, 256> table{};
        for (int level = 0; level < 256; ++level) {
            const double c = level / 255.0;
            table[level] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return table;
    }();
    return levels;
}

}  // namespace

double RelativeLuminance(Rgb colour) {
    const auto& linear = LinearLevels();
    return 0.2126 * linear[colour.red] + 0.7152 * linear[colour.green] +
           0.0722 * linear[colour.blue];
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
