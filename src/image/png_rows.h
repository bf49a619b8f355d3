#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace tintframe::image {

// Fills as much of the buffer as it can and says how many bytes it gave;
// 0 at the end of the file. Throws what it likes on a read error.
using ByteReader = std::function<std::size_t(std::span<std::uint8_t>)>;

struct PngHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool interlaced = false;
    // An animated PNG (acTL before the image data): its default image is
    // read here, its other frames are not.
    bool animated = false;
};

// Where the rows go, as they are decoded.
class PngRowSink {
public:
    virtual ~PngRowSink() = default;
    // Before the first row; false stops the read.
    virtual bool Start(const PngHeader& header) = 0;
    // Pixels of row `y`, 32-bit BGRA with straight alpha, at columns
    // x0, x0 + step, x0 + 2 step, ...: a whole row (0, 1) unless the image
    // is interlaced, whose passes bring every pixel once in all. False stops
    // the read.
    virtual bool Row(std::uint32_t y, std::uint32_t x0, std::uint32_t step,
                     std::span<const std::uint8_t> bgra) = 0;
};

enum class PngRead {
    kDone,     // every pixel went to the sink
    kNotPng,   // no PNG signature
    kDamaged,  // a PNG whose content does not decode
    kStopped,  // the sink said stop
};

// Decodes a PNG file (the PNG Specification, Third Edition) row by row as
// the browser shows it, holding only two rows and the compressed stream's
// window: every bit depth and colour type, tRNS transparency, Adam7
// interlacing. 16-bit samples keep their high byte, as Chromium's decoder
// does; colour profiles and gamma are not applied.
PngRead ReadPngRows(const ByteReader& read, PngRowSink& sink);

}  // namespace tintframe::image
