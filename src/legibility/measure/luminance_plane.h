#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "legibility/colour/rgb.h"
#include "legibility/measure/failure_map.h"

namespace tintframe {

// Fills the luminance plane of an image as its rows are decoded, a band at
// a time, each pixel laid over the page's colour exactly as the histogram
// counts it, so every key of the plane is the key of a colour the histogram
// holds.
class LuminancePlaneBuilder {
public:
    // Throws std::bad_alloc when the plane does not fit in memory.
    LuminancePlaneBuilder(std::size_t width, std::size_t height, Rgb background);

    // `rows` rows from row `y`, `stride` bytes apart, each of `count` BGRA
    // pixels with straight alpha at columns x0, x0 + step, ... Throws
    // std::invalid_argument for pixels outside the plane or fewer bytes
    // than the rows need.
    void AddBgraRows(std::size_t y, std::size_t x0, std::size_t step, std::size_t count,
                     std::size_t rows, std::span<const std::uint8_t> bgra, std::size_t stride);

    // The plane; the builder is empty afterwards.
    LuminancePlane Finish();

private:
    LuminancePlane plane_;
    Rgb background_;
};

}  // namespace tintframe
