#include "legibility/measure/text_coverage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace tintframe {
namespace {

// Device pixel edges as Chromium snaps a rectangle: each edge rounded to
// the nearest pixel, halves up.
struct DeviceBox {
    std::int64_t left, top, right, bottom;
};

std::int64_t Snapped(double edge, double ratio) {
    // Chromium lays out in 64ths of a device pixel and gives the page a
    // float's CSS length (at 1.25x a 246.5 comes back as 197.19999695): back
    // to the 64th first, so that an edge on a half pixel rounds as it does.
    const double device = std::round(edge * ratio * 64) / 64;
    return static_cast<std::int64_t>(std::floor(device + 0.5));
}

}  // namespace

TextCoverage CoverageOf(std::span<const CssRect> boxes, double pixelRatio,
                        const CanvasBackgroundMap& map, const CssRect& document) {
    TextCoverage coverage;
    const DeviceBox within{Snapped(document.x, pixelRatio), Snapped(document.y, pixelRatio),
                           Snapped(document.x + document.width, pixelRatio),
                           Snapped(document.y + document.height, pixelRatio)};
    std::vector<DeviceBox> device;
    std::uint64_t most = 0;  // the boxes' pixels, overlaps counted twice
    for (const CssRect& box : boxes) {
        const DeviceBox snapped{std::max(Snapped(box.x, pixelRatio), within.left),
                                std::max(Snapped(box.y, pixelRatio), within.top),
                                std::min(Snapped(box.x + box.width, pixelRatio), within.right),
                                std::min(Snapped(box.y + box.height, pixelRatio), within.bottom)};
        if (snapped.right <= snapped.left || snapped.bottom <= snapped.top) continue;
        const auto width = static_cast<std::uint64_t>(snapped.right - snapped.left);
        const auto height = static_cast<std::uint64_t>(snapped.bottom - snapped.top);
        if (width > kMostCoveredPixels || height > kMostCoveredPixels / width ||
            width * height > kMostCoveredPixels - most) {
            throw std::invalid_argument("boxes covering more pixels than a text does");
        }
        most += width * height;
        device.push_back(snapped);
    }
    if (device.empty()) return coverage;
    std::int64_t left = std::numeric_limits<std::int64_t>::max();
    std::int64_t right = std::numeric_limits<std::int64_t>::min();
    for (const DeviceBox& box : device) {
        left = std::min(left, box.left);
        right = std::max(right, box.right);
    }
    // A column's image column and a row's image row each depend on that
    // axis alone: a pixel's is the pair, when both are there.
    constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> columns(static_cast<std::size_t>(right - left), kNone);
    for (std::int64_t x = left; x < right; ++x) {
        const std::optional<std::size_t> column = map.ColumnOf(x, pixelRatio);
        if (column)
            columns[static_cast<std::size_t>(x - left)] = static_cast<std::uint32_t>(*column);
    }

    // Each covered device pixel as (image row, image column), then counted.
    std::vector<std::uint64_t> pixels;
    std::sort(device.begin(), device.end(),
              [](const DeviceBox& a, const DeviceBox& b) { return a.top < b.top; });
    std::int64_t top = device.front().top;
    std::int64_t bottom = top;
    for (const DeviceBox& box : device) bottom = std::max(bottom, box.bottom);
    std::vector<std::pair<std::int64_t, std::int64_t>> spans;
    std::vector<std::pair<std::int64_t, std::int64_t>> merged;
    for (std::int64_t y = top; y < bottom; ++y) {
        spans.clear();
        for (const DeviceBox& box : device) {
            if (box.top > y) break;
            if (box.bottom > y) spans.emplace_back(box.left, box.right);
        }
        if (spans.empty()) continue;
        std::sort(spans.begin(), spans.end());
        // The union of the spans, so overlapping boxes count a pixel once.
        std::int64_t covered = 0;
        std::int64_t end = std::numeric_limits<std::int64_t>::min();
        merged.clear();
        for (const auto& [from, to] : spans) {
            if (!merged.empty() && from <= end) {
                end = std::max(end, to);
                merged.back().second = end;
            } else {
                merged.emplace_back(from, to);
                end = to;
            }
        }
        for (const auto& [from, to] : merged) covered += to - from;
        const std::optional<std::size_t> row = map.RowOf(y, pixelRatio);
        if (!row) {
            coverage.uncovered += static_cast<std::uint64_t>(covered);
            continue;
        }
        for (const auto& [from, to] : merged) {
            for (std::int64_t x = from; x < to; ++x) {
                const std::uint32_t column = columns[static_cast<std::size_t>(x - left)];
                if (column == kNone) {
                    ++coverage.uncovered;
                } else {
                    pixels.push_back(std::uint64_t{*row} << 32 | column);
                }
            }
        }
    }
    coverage.covered = pixels.size();
    std::sort(pixels.begin(), pixels.end());
    for (std::size_t i = 0; i < pixels.size();) {
        std::size_t same = i + 1;
        while (same < pixels.size() && pixels[same] == pixels[i]) ++same;
        const auto y = static_cast<std::uint32_t>(pixels[i] >> 32);
        const auto x = static_cast<std::uint32_t>(pixels[i]);
        const auto weight = static_cast<std::uint32_t>(same - i);
        if (coverage.rows.empty() || coverage.rows.back().y != y) coverage.rows.push_back({y, {}});
        std::vector<CoverageRun>& runs = coverage.rows.back().runs;
        if (!runs.empty() && runs.back().x + runs.back().count == x &&
            runs.back().weight == weight) {
            ++runs.back().count;
        } else {
            runs.push_back({x, 1, weight});
        }
        i = same;
    }
    return coverage;
}

void AddCoveredPixels(LuminanceHistogram::Builder& builder, const TextCoverage& coverage,
                      std::size_t y, std::size_t rows, std::span<const std::uint8_t> bgra,
                      std::size_t width, std::size_t stride) {
    const auto first =
        std::lower_bound(coverage.rows.begin(), coverage.rows.end(), y,
                         [](const CoverageRow& row, std::size_t at) { return row.y < at; });
    for (auto row = first; row != coverage.rows.end() && row->y < y + rows; ++row) {
        const std::size_t offset = (row->y - y) * stride;
        for (const CoverageRun& run : row->runs) {
            if (std::size_t{run.x} + run.count > width) {
                throw std::invalid_argument("a covered pixel past the image's width");
            }
            const std::size_t from = offset + std::size_t{run.x} * 4;
            const std::size_t bytes = std::size_t{run.count} * 4;
            if (bgra.size() < from + bytes)
                throw std::invalid_argument("fewer bytes than the rows need");
            builder.AddWeightedBgra(bgra.subspan(from, bytes), run.weight);
        }
    }
}

}  // namespace tintframe
