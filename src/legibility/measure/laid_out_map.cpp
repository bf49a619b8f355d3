#include "legibility/measure/laid_out_map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "legibility/colour/blend.h"

namespace tintframe {
namespace {

using Runs = CanvasBackgroundMap::Runs;

// One axis of the shown picture: for each shown pixel, the picture's pixel
// under its centre (none where no tile lies) and the image pixels it covers.
struct Axis {
    std::vector<std::optional<std::size_t>> centre;
    std::vector<Runs> covered;
};

template <typename At, typename Between>
Axis AxisOf(std::size_t shown, double document, std::size_t image, std::size_t picture, At at,
            Between between) {
    Axis axis;
    axis.centre.resize(shown);
    axis.covered.resize(shown);
    const double step = document / static_cast<double>(shown);
    for (std::size_t i = 0; i < shown; ++i) {
        const double from = static_cast<double>(i) * step;
        if (const std::optional<std::size_t> pixel = at(from + step / 2)) {
            axis.centre[i] = *pixel * picture / image;
        }
        axis.covered[i] = between(from, from + step);
    }
    return axis;
}

// The shown pixels [first, last] a box's side from `start`, `length` long,
// lies over; one at least, even of no length; nothing outside.
std::optional<std::array<std::size_t, 2>> ShownSpan(double start, double length, double document,
                                                    std::size_t shown) {
    if (!std::isfinite(start) || !std::isfinite(length) || length < 0) return std::nullopt;
    const double scale = static_cast<double>(shown) / document;
    const double first = std::floor(start * scale);
    // A box ending on a pixel's edge does not reach into it.
    const double last = std::max(first, std::ceil((start + length) * scale) - 1);
    if (last < 0 || first >= static_cast<double>(shown)) return std::nullopt;
    return std::array<std::size_t, 2>{
        static_cast<std::size_t>(std::max(first, 0.0)),
        static_cast<std::size_t>(std::min(last, static_cast<double>(shown) - 1))};
}

// How many of a run's pixels fail at all (low half) and under 3:1 (high
// half), counted from its start: the worst of any run is then two reads.
using Tally = std::uint64_t;
constexpr Tally kFails = 1;
constexpr Tally kFailsBadly = Tally{1} << 32;
constexpr std::array<Tally, 3> kTallyOf{0, kFails, kFails + kFailsBadly};

// `tally` counts from pixel `origin`.
PixelReading WorstIn(const Tally* tally, const Runs& runs, std::size_t origin) {
    Tally sum = 0;
    for (std::size_t r = 0; r < runs.count; ++r) {
        sum += tally[runs.runs[r][1] - origin] - tally[runs.runs[r][0] - origin];
    }
    if (sum >= kFailsBadly) return PixelReading::kUnder3;
    return sum != 0 ? PixelReading::kUnder45 : PixelReading::kReads;
}

// Widens [first, end) to take in `runs`.
void Extend(std::size_t& first, std::size_t& end, const Runs& runs) {
    for (std::size_t r = 0; r < runs.count; ++r) {
        first = std::min(first, runs.runs[r][0]);
        end = std::max(end, runs.runs[r][1]);
    }
}

}  // namespace

MapPicture LaidOutMap(const LaidOutPage& page, const ReadingByKey& reading,
                      std::span<const CssRect> boxes, std::optional<Rgba> backing, PictureSize size,
                      Rgb hatch) {
    const LuminancePlane& plane = page.plane;
    const MapPicture& small = page.picture;
    const CanvasBackgroundMap& background = page.background;
    if (plane.keys.empty() || plane.keys.size() != plane.width * plane.height ||
        small.bgra.empty() || small.bgra.size() != small.width * small.height * 4) {
        throw std::invalid_argument("image without pixels");
    }
    if (background.ImageWidth() != plane.width || background.ImageHeight() != plane.height) {
        throw std::invalid_argument("plane of another image");
    }
    if (!(page.width > 0) || !(page.height > 0) || !std::isfinite(page.width) ||
        !std::isfinite(page.height)) {
        throw std::invalid_argument("document without size");
    }
    const std::size_t width = size.width;
    const std::size_t height = size.height;
    MapPicture shown{width, height, std::vector<std::uint8_t>(width * height * 4)};
    if (width == 0 || height == 0) return shown;

    const Axis across = AxisOf(
        width, page.width, plane.width, small.width,
        [&](double x) { return background.ColumnAt(x); },
        [&](double from, double to) { return background.ColumnsBetween(from, to); });
    const Axis down = AxisOf(
        height, page.height, plane.height, small.height,
        [&](double y) { return background.RowAt(y); },
        [&](double from, double to) { return background.RowsBetween(from, to); });

    for (std::size_t y = 0; y < height; ++y) {
        std::uint8_t* out = shown.bgra.data() + y * width * 4;
        for (std::size_t x = 0; x < width; ++x, out += 4) {
            if (across.centre[x] && down.centre[y]) {
                const std::uint8_t* in =
                    small.bgra.data() + (*down.centre[y] * small.width + *across.centre[x]) * 4;
                std::copy(in, in + 4, out);
            } else {
                PutMapPixel(out, page.colour);
            }
        }
    }

    // Which shown pixels lie under a box, and which its outline takes.
    constexpr std::uint8_t kOutside = 0;
    constexpr std::uint8_t kUnder = 1;
    constexpr std::uint8_t kOutline = 2;
    std::vector<std::uint8_t> cover(width * height, kOutside);
    for (const CssRect& box : boxes) {
        const auto columns = ShownSpan(box.x, box.width, page.width, width);
        const auto rows = ShownSpan(box.y, box.height, page.height, height);
        if (!columns || !rows) continue;
        const auto [left, right] = *columns;
        const auto [top, bottom] = *rows;
        for (std::size_t y = top; y <= bottom; ++y) {
            std::uint8_t* line = cover.data() + y * width;
            if (y == top || y == bottom) {
                std::fill(line + left, line + right + 1, kOutline);
                continue;
            }
            line[left] = line[right] = kOutline;
            for (std::size_t x = left + 1; x < right; ++x) line[x] = std::max(line[x], kUnder);
        }
    }
    std::vector<bool> columnUnder(width, false);
    std::vector<bool> rowUnder(height, false);
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            if (cover[y * width + x] == kOutside) continue;
            columnUnder[x] = true;
            rowUnder[y] = true;
        }
    }

    // The worst of the image pixels each shown pixel under a box covers, in
    // two passes as the map is separable: first for every image row the
    // worst across each shown column, then down those for each shown row.
    // Tallies make each a pair of reads whatever the number of pixels, so
    // an image tiled small over a large page costs no more.
    std::vector<std::size_t> columnsUnder;
    for (std::size_t x = 0; x < width; ++x) {
        if (columnUnder[x]) columnsUnder.push_back(x);
    }
    const std::size_t slots = columnsUnder.size();
    std::vector<bool> imageRowUsed(plane.height, false);
    for (std::size_t y = 0; y < height; ++y) {
        if (!rowUnder[y]) continue;
        const Runs& runs = down.covered[y];
        for (std::size_t r = 0; r < runs.count; ++r) {
            std::fill(imageRowUsed.begin() + static_cast<std::ptrdiff_t>(runs.runs[r][0]),
                      imageRowUsed.begin() + static_cast<std::ptrdiff_t>(runs.runs[r][1]), true);
        }
    }
    // Only the image columns and rows some shown pixel under a box covers
    // are tallied: a page smaller than the image shows part of it.
    std::size_t firstColumn = plane.width;
    std::size_t endColumn = 0;
    for (const std::size_t x : columnsUnder) Extend(firstColumn, endColumn, across.covered[x]);
    std::size_t firstRow = plane.height;
    std::size_t endRow = 0;
    for (std::size_t y = 0; y < height; ++y) {
        if (rowUnder[y]) Extend(firstRow, endRow, down.covered[y]);
    }
    // Column by column, so the second pass reads each one straight down.
    const std::size_t rows = firstRow < endRow ? endRow - firstRow : 0;
    std::vector<PixelReading> acrossRows(slots * rows, PixelReading::kReads);
    std::vector<Tally> tally(endColumn - std::min(firstColumn, endColumn) + 1, 0);
    for (std::size_t iy = firstRow; firstColumn < endColumn && iy < endRow; ++iy) {
        if (!imageRowUsed[iy]) continue;
        const LuminanceKey* keys = plane.keys.data() + iy * plane.width;
        Tally sum = 0;
        for (std::size_t ix = firstColumn; ix < endColumn; ++ix) {
            tally[ix - firstColumn] = sum;
            sum += kTallyOf[static_cast<std::size_t>(reading[keys[ix]])];
        }
        tally[endColumn - firstColumn] = sum;
        if (sum == 0) continue;
        for (std::size_t slot = 0; slot < slots; ++slot) {
            acrossRows[slot * rows + iy - firstRow] =
                WorstIn(tally.data(), across.covered[columnsUnder[slot]], firstColumn);
        }
    }
    // A few columns at a time, so the shown rows are read along.
    constexpr std::size_t kBlock = 16;
    std::vector<Tally> tallies(kBlock * (rows + 1), 0);
    std::vector<PixelReading> map(width * height, PixelReading::kReads);
    for (std::size_t block = 0; block < slots; block += kBlock) {
        const std::size_t count = std::min(kBlock, slots - block);
        Tally any = 0;
        for (std::size_t j = 0; j < count; ++j) {
            const PixelReading* column = acrossRows.data() + (block + j) * rows;
            Tally* counts = tallies.data() + j * (rows + 1);
            Tally sum = 0;
            for (std::size_t iy = 0; iy < rows; ++iy) {
                counts[iy] = sum;
                sum += kTallyOf[static_cast<std::size_t>(column[iy])];
            }
            counts[rows] = sum;
            any |= sum;
        }
        if (any == 0) continue;
        for (std::size_t y = 0; y < height; ++y) {
            if (!rowUnder[y]) continue;
            for (std::size_t j = 0; j < count; ++j) {
                const std::size_t i = y * width + columnsUnder[block + j];
                if (cover[i] == kOutside) continue;
                map[i] = WorstIn(tallies.data() + j * (rows + 1), down.covered[y], firstRow);
            }
        }
    }

    std::vector<std::pair<std::size_t, Rgb>> outline;
    for (std::size_t i = 0; i < width * height; ++i) {
        if (cover[i] == kOutside) continue;
        std::uint8_t* pixel = shown.bgra.data() + i * 4;
        if (backing && backing->alpha != 0) PutMapPixel(pixel, Over(*backing, MapPixel(pixel)));
        if (cover[i] == kOutline) {
            outline.emplace_back(
                i, map[i] == PixelReading::kReads ? HatchEdge(MapPixel(pixel)) : hatch);
        }
    }
    MarkFailures(shown, map, hatch);
    for (const auto& [i, colour] : outline) PutMapPixel(shown.bgra.data() + i * 4, colour);
    return shown;
}

}  // namespace tintframe
