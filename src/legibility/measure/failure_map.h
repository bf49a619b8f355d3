#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "legibility/colour/rgb.h"
#include "legibility/colour/rgba.h"
#include "legibility/measure/luminance_histogram.h"

namespace tintframe {

// How a text colour reads over a pixel, worst last.
enum class PixelReading : std::uint8_t { kReads, kUnder45, kUnder3 };

// A pixel's contrast with a colour depends only on its luminance, so two
// bytes a pixel are enough to draw where a colour fails: the luminance cut
// into 65,536 equal steps.
using LuminanceKey = std::uint16_t;
LuminanceKey KeyOf(Rgb pixel);

// The image as luminance keys, row after row.
struct LuminancePlane {
    std::size_t width = 0;
    std::size_t height = 0;
    std::vector<LuminanceKey> keys;
};

// How a text colour reads over the pixels of each key. Worked out exactly
// for every distinct colour of the image; a key shared by colours that read
// differently takes the worst, so no failing pixel goes unmarked.
class ReadingByKey {
public:
    // `text` over `image`, or over the image under a translucent `backing`.
    ReadingByKey(Rgba text, const LuminanceHistogram& image, std::optional<Rgba> backing);

    PixelReading operator[](LuminanceKey key) const { return table_[key]; }

private:
    std::array<PixelReading, 65536> table_{};
};

// The map of `plane` drawn at `width` x `height`: one reading per shown
// pixel, row after row, the worst of every image pixel it covers even in
// part, so a single failing pixel of a large image still shows.
std::vector<PixelReading> FailureMap(const LuminancePlane& plane, const ReadingByKey& reading,
                                     std::size_t width, std::size_t height);

}  // namespace tintframe
