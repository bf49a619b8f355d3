#include "legibility/measure/failure_map.h"

#include <algorithm>
#include <stdexcept>

#include "legibility/colour/blend.h"
#include "legibility/colour/contrast.h"

namespace tintframe {
namespace {

PixelReading ReadingOf(Rgb text, Rgb behind) {
    const double ratio = ContrastRatio(text, behind);
    if (ratio >= kNormalTextRatio) return PixelReading::kReads;
    return ratio >= kLargeTextRatio ? PixelReading::kUnder45 : PixelReading::kUnder3;
}

// The image pixels [first, last) that shown pixel `index` of `shown` covers,
// even in part, when `image` pixels are spread over them.
struct Span {
    std::size_t first;
    std::size_t last;
};
Span Covered(std::size_t index, std::size_t shown, std::size_t image) {
    return {index * image / shown, ((index + 1) * image + shown - 1) / shown};
}

}  // namespace

LuminanceKey KeyOf(Rgb pixel) {
    // Truncation is the floor of a luminance, which is never negative; no
    // call into the maths library for each pixel of a map.
    const double scaled = RelativeLuminance(pixel) * 65536;
    return scaled >= 65535.0 ? LuminanceKey{65535} : static_cast<LuminanceKey>(scaled);
}

ReadingByKey::ReadingByKey(Rgba text, const LuminanceHistogram& image,
                           std::optional<Rgba> backing) {
    image.ForEachColour([&](Rgb pixel, std::uint32_t) {
        const Rgb behind = backing ? Over(*backing, pixel) : pixel;
        const Rgb drawn = text.Opaque() ? text.Channels() : Over(text, behind);
        PixelReading& worst = table_[KeyOf(pixel)];
        worst = std::max(worst, ReadingOf(drawn, behind));
    });
}

std::vector<PixelReading> FailureMap(const LuminancePlane& plane, const ReadingByKey& reading,
                                     std::size_t width, std::size_t height) {
    if (plane.keys.size() != plane.width * plane.height || plane.keys.empty()) {
        throw std::invalid_argument("luminance plane without pixels");
    }
    if (width == 0 || height == 0) return {};
    std::vector<Span> columns(width);
    for (std::size_t x = 0; x < width; ++x) columns[x] = Covered(x, width, plane.width);

    std::vector<PixelReading> map(width * height, PixelReading::kReads);
    std::vector<PixelReading> row(width);
    std::size_t shownRow = 0;  // the first shown row that can cover image row y
    for (std::size_t y = 0; y < plane.height; ++y) {
        const LuminanceKey* keys = plane.keys.data() + y * plane.width;
        for (std::size_t x = 0; x < width; ++x) {
            PixelReading worst = PixelReading::kReads;
            for (std::size_t i = columns[x].first; i < columns[x].last; ++i) {
                worst = std::max(worst, reading[keys[i]]);
            }
            row[x] = worst;
        }
        while (Covered(shownRow, height, plane.height).last <= y) ++shownRow;
        for (std::size_t shown = shownRow;
             shown < height && Covered(shown, height, plane.height).first <= y; ++shown) {
            PixelReading* out = map.data() + shown * width;
            for (std::size_t x = 0; x < width; ++x) out[x] = std::max(out[x], row[x]);
        }
    }
    return map;
}

}  // namespace tintframe
