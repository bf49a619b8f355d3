#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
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
    // The most pixels a histogram counts: its counts are 32 bits.
    static constexpr std::uint64_t kMostPixels = 0xFFFFFFFFu;

    // Counts pixels a few rows at a time, so no picture need be held whole.
    class Builder;

    // Counts 32bpp BGRA pixels with straight alpha: `height` rows of `width`
    // pixels, each row `stride` bytes after the one before, as the browser
    // shows them over `background` (see Builder). Throws
    // std::invalid_argument for an empty image, a stride too short for the
    // width, fewer bytes than the rows need, or more than kMostPixels pixels.
    static LuminanceHistogram FromBgra(std::span<const std::uint8_t> pixels, std::size_t width,
                                       std::size_t height, std::size_t stride,
                                       Rgb background = {255, 255, 255});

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

class LuminanceHistogram::Builder {
public:
    // A pixel that is not fully opaque counts as the browser draws it over
    // the page's `background`: premultiplied, rounded, then laid over with
    // the background scaled by (256 - alpha) / 256, as Chromium's software
    // rasteriser does (checked against its screenshots).
    explicit Builder(Rgb background = {255, 255, 255});
    Builder(Builder&&) noexcept;
    Builder& operator=(Builder&&) noexcept;
    ~Builder();

    // Counts `rows` rows of `width` BGRA pixels, each row `stride` bytes
    // after the one before. Throws std::invalid_argument for a stride too
    // short for the width, fewer bytes than the rows need, or a count past
    // kMostPixels.
    void AddBgraRows(std::span<const std::uint8_t> pixels, std::size_t width, std::size_t rows,
                     std::size_t stride);
    // Counts each of the `pixels.size() / 4` BGRA pixels `weight` times, as
    // AddBgraRows would count it once. Throws std::invalid_argument for a
    // count past kMostPixels.
    void AddWeightedBgra(std::span<const std::uint8_t> pixels, std::uint32_t weight);
    // Counts `count` pixels of one opaque colour.
    void AddOpaque(Rgb colour, std::uint64_t count);

    std::uint64_t PixelCount() const { return pixelCount_; }
    Rgb Background() const { return background_; }

    // The histogram of every pixel added; throws std::invalid_argument when
    // none was. The builder is empty afterwards.
    LuminanceHistogram Finish();

private:
    class Counter;
    void Reserve(std::uint64_t pixels);
    // The counters of every colour, made at the first need, with the few
    // colours counted before them.
    Counter& Dense();
    LuminanceHistogram FinishSparse();

    Rgb background_;
    std::unique_ptr<Counter> counter_;
    // Until the counters are needed, each weighted pixel as (colour's key,
    // weight): a text's few thousand pixels are counted without them.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> sparse_;
    std::uint64_t pixelCount_ = 0;
};

}  // namespace tintframe
