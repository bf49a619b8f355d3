#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "image/png_rows.h"

namespace tintframe::image {

// How the stored pixels are turned to be shown, as EXIF numbers it: 1 as
// stored, 2 mirrored, 3 turned half round, 4 flipped, 5 transposed, 6 turned
// a quarter clockwise, 7 transposed the other way, 8 turned a quarter
// anticlockwise. Browsers show a JPEG so (image-orientation: from-image).
enum class Orientation : std::uint8_t {
    kAsStored = 1,
    kMirrored,
    kHalfTurn,
    kFlipped,
    kTransposed,
    kQuarterClockwise,
    kTransverse,
    kQuarterAnticlockwise,
};

// The orientation a JPEG's first Exif segment gives, read from its segments
// before the first scan; kAsStored for none, or a value outside 1 to 8.
Orientation JpegOrientation(const ByteReader& read);

// Whether rows become columns.
bool SwapsSides(Orientation orientation);

struct ShownPoint {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    friend bool operator==(const ShownPoint&, const ShownPoint&) = default;
};

// Where the stored pixel (x, y) of a `width` x `height` picture is shown.
ShownPoint ShownAt(Orientation orientation, std::uint32_t width, std::uint32_t height,
                   std::uint32_t x, std::uint32_t y);

// A block of shown pixels, four bytes each, `width` a row.
struct ShownBlock {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::size_t width = 0;
    std::size_t height = 0;
    std::vector<std::uint8_t> pixels;
};

// Whole stored rows `y` to `y + rows` of a `width` x `height` picture,
// `stride` bytes apart, as the block they are shown as.
ShownBlock ShowRows(Orientation orientation, std::uint32_t width, std::uint32_t height,
                    std::uint32_t y, std::size_t rows, std::span<const std::uint8_t> bgra,
                    std::size_t stride);

}  // namespace tintframe::image
