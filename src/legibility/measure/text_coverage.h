#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "legibility/measure/canvas_background.h"
#include "legibility/measure/luminance_histogram.h"

namespace tintframe {

// Which image pixels lie behind a text's boxes, and how many device pixels
// show each: a few runs per image row instead of a plane the image's size.
//
// A box covers the device pixels between its edges rounded to the nearest
// device pixel (halves up, from the nearest 64th of one, as Chromium lays
// out), as Chromium snaps a layout rectangle to pixels; a device pixel under
// two boxes counts once.
struct CoverageRun {
    std::uint32_t x = 0;      // first image column
    std::uint32_t count = 0;  // columns
    std::uint32_t weight = 0;
    bool operator==(const CoverageRun&) const = default;
};

struct CoverageRow {
    std::uint32_t y = 0;
    std::vector<CoverageRun> runs;  // left to right, none touching with the same weight
    bool operator==(const CoverageRow&) const = default;
};

struct TextCoverage {
    std::vector<CoverageRow> rows;  // top to bottom, each with a run
    // Covered device pixels where no tile lies: the page's colour shows.
    std::uint64_t uncovered = 0;
    // Covered device pixels over the image: the runs' weights summed.
    std::uint64_t covered = 0;
};

// The most device pixels a text's boxes may cover: far more than a page's
// text does, few enough to hold as a list.
inline constexpr std::uint64_t kMostCoveredPixels = std::uint64_t{1} << 26;

// The coverage of `boxes` at `pixelRatio`, within `document` (nothing is
// painted past it). Throws std::invalid_argument where the boxes cover more
// than kMostCoveredPixels device pixels of it.
TextCoverage CoverageOf(std::span<const CssRect> boxes, double pixelRatio,
                        const CanvasBackgroundMap& map, const CssRect& document);

// Adds to `builder` the covered pixels among `rows` decoded rows from image
// row `y` (BGRA, `stride` bytes apart, as the report's counting reads a
// band), each as often as its weight: over every band, the text's pixels.
// Throws std::invalid_argument where a run lies past `width` or the bytes
// are too few.
void AddCoveredPixels(LuminanceHistogram::Builder& builder, const TextCoverage& coverage,
                      std::size_t y, std::size_t rows, std::span<const std::uint8_t> bgra,
                      std::size_t width, std::size_t stride);

}  // namespace tintframe
