#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "legibility/colour/rgb.h"
#include "legibility/colour/rgba.h"
#include "legibility/measure/failure_map.h"
#include "legibility/measure/luminance_histogram.h"

namespace tintframe {

// A picture to show: opaque, row after row, four bytes a pixel (blue,
// green, red, 255) as a device-independent bitmap takes them.
struct MapPicture {
    std::size_t width = 0;
    std::size_t height = 0;
    std::vector<std::uint8_t> bgra;
};

// One of its pixels written and read.
inline void PutMapPixel(std::uint8_t* pixel, Rgb colour) {
    pixel[0] = colour.blue;
    pixel[1] = colour.green;
    pixel[2] = colour.red;
    pixel[3] = 255;
}
inline Rgb MapPixel(const std::uint8_t* pixel) {
    return {pixel[2], pixel[1], pixel[0]};
}

// Keeps a small copy of an image as its rows are decoded, to show under the
// failure map: each of its pixels the mean of the image pixels it stands
// for, laid over the page's colour as the histogram counts them. The image
// itself is never held.
class MapPictureBuilder {
public:
    // A picture of the image's size, or smaller so that neither side passes
    // `longestSide`.
    MapPictureBuilder(std::size_t width, std::size_t height, std::size_t longestSide,
                      Rgb background);

    // As LuminancePlaneBuilder::AddBgraRows takes them; throws
    // std::invalid_argument for pixels outside the image.
    void AddBgraRows(std::size_t y, std::size_t x0, std::size_t step, std::size_t count,
                     std::size_t rows, std::span<const std::uint8_t> bgra, std::size_t stride);

    // The picture; pixels no row came for are the page's colour.
    MapPicture Finish();

private:
    std::size_t width_;
    std::size_t height_;
    Rgb background_;
    MapPicture picture_;
    std::vector<std::uint32_t> sums_;         // blue, green, red and how many, a pixel
    std::vector<std::uint32_t> shownColumn_;  // of each image column: no division a pixel
};

// The size of the largest picture of `width` x `height` that fits in a pane
// of `paneWidth` x `paneHeight`, keeping its shape; at least one pixel a side.
struct PictureSize {
    std::size_t width = 0;
    std::size_t height = 0;
    friend bool operator==(const PictureSize&, const PictureSize&) = default;
};
PictureSize FitInside(std::size_t width, std::size_t height, std::size_t paneWidth,
                      std::size_t paneHeight);

// `picture` drawn at `size`: each pixel the mean of those it covers when
// smaller, the nearest when larger.
MapPicture Resampled(const MapPicture& picture, PictureSize size);

// `backing` laid over every pixel, as the browser paints a translucent
// background over the image.
void LayOver(MapPicture& picture, Rgba backing);

// Which part of a hatch a shown pixel is: the image, the hatch's line, or
// the edge that sets the line off from any image.
enum class HatchPart : std::uint8_t { kImage, kLine, kEdge };
// Under 4.5:1 a diagonal hatch, a line every eight pixels; under 3:1 a
// cross hatch of both diagonals, which covers more. The pattern is fixed to the pane, so
// neighbouring failing parts join.
HatchPart HatchAt(PixelReading reading, std::size_t x, std::size_t y);

// Marks `picture` where `map` (one reading a pixel, of the picture's size)
// says the text fails: each failing part outlined in `hatch` and hatched
// inside with lines of it, edged in black or white, whichever sets them off
// more.
void MarkFailures(MapPicture& picture, std::span<const PixelReading> map, Rgb hatch);

// The colour of the hatch's edge for a hatch of `hatch`.
Rgb HatchEdge(Rgb hatch);

// Of a few vivid colours, the one the fewest pixels of the image come near,
// so the hatch stands out from it.
Rgb HatchColourFor(const LuminanceHistogram& image);

}  // namespace tintframe
