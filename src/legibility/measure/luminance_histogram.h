#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "legibility/colour/rgb.h"

namespace tintframe {

// How many of an image's pixels there are of each colour, in order of
// luminance. It is exact: every distinct colour keeps its own count, so
// whatever is asked of it gives what asking each pixel would, and a row of
// the report costs a few binary searches, not a pass over the pixels. It
// holds no copy of the image: 8 bytes per distinct colour (a photograph has
// a few hundred thousand; at most one per pixel).
class LuminanceHistogram {
public:
    // Counts 32bpp BGRA pixels with straight alpha: `height` rows of `width`
    // pixels, each row `stride` bytes after the one before. A pixel that is
    // not fully opaque counts as blended over white, the browser's page
    // colour. Throws std::invalid_argument for an empty image, a stride too
    // short for the width, fewer bytes than the rows need, or more than
    // 2^32 - 1 pixels.
    static LuminanceHistogram FromBgra(std::span<const std::uint8_t> pixels, std::size_t width,
                                       std::size_t height, std::size_t stride);

    std::uint32_t PixelCount() const { return pixelCount_; }
    std::size_t ColourCount() const { return entries_.size(); }
    Rgb Darkest() const { return Unpacked(entries_.front().rgb); }
    Rgb Lightest() const { return Unpacked(entries_.back().rgb); }

    // The lowest and highest contrast ratio of `text` against any pixel.
    double LowestRatio(Rgb text) const;
    double HighestRatio(Rgb text) const;
    // The pixels against which `text` reaches at least `ratio`.
    std::uint32_t PixelsReaching(Rgb text, double ratio) const;

    // Calls visit(colour, pixels) once for every distinct colour, darkest
    // first: for what binary searches cannot answer, a colour blended into
    // each pixel.
    template <typename Visit>
    void ForEachColour(Visit&& visit) const {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            visit(Unpacked(entries_[i].rgb), PixelsBefore(i + 1) - entries_[i].pixelsBefore);
        }
    }

private:
    struct Entry {
        std::uint32_t rgb;           // 0xRRGGBB
        std::uint32_t pixelsBefore;  // pixels of all darker entries
    };

    LuminanceHistogram(std::vector<Entry> entries, std::uint32_t pixelCount)
        : entries_(std::move(entries)), pixelCount_(pixelCount) {}

    std::size_t FirstNotDarkerThan(double luminance) const;
    std::uint32_t PixelsBefore(std::size_t index) const;

    std::vector<Entry> entries_;  // darkest first; equal luminances by colour
    std::uint32_t pixelCount_;
};

}  // namespace tintframe
