#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/jpeg_frame.h"
#include "image/jpeg_rows.h"

namespace tintframe::image {

// A frame's coefficients turned to rows, an MCU row at a time: each
// component's samples, upsampled with the rows above and below, to BGRA.
class JpegBands {
public:
    // Sample rows: three MCU rows of each component, the one drawn and those
    // it takes its neighbouring rows from. The frame outlives the bands.
    void Prepare(const JpegFrame& frame);
    // The inverse DCT of an MCU row's blocks, which the window holds.
    void Draw(std::size_t row, JpegCoefficients& coefficients);
    // The image rows of an MCU row to the sink, those from `drawn` on
    // transparent; the next MCU row, if any, must be drawn first.
    bool Emit(std::size_t row, std::uint32_t drawn, JpegRowSink& sink);

private:
    const std::uint8_t* SampleRow(std::size_t c, std::ptrdiff_t y) const;
    // Component c's samples for image row y, as wide as the picture.
    const std::uint8_t* Upsampled(std::size_t c, std::size_t y);

    struct Ring {
        std::size_t stride = 0;
        std::size_t rows = 0;
        std::vector<std::uint8_t> samples;
    };

    const JpegFrame* frame_ = nullptr;
    std::vector<Ring> rings_;
    std::array<std::vector<std::uint8_t>, 4> upsampled_;
    std::vector<std::uint8_t> band_;
};

}  // namespace tintframe::image
