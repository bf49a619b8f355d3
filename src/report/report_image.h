#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "legibility/measure/luminance_histogram.h"
#include "legibility/measure/report_text.h"
#include "ui/tile_bitmap.h"

namespace tintframe {

// What the report keeps of an image: its size, the histogram of its pixels
// and a tile of its top left corner for the samples; never the pixels
// themselves, which go as soon as the histogram is built.
struct ReportImage {
    // Set when the image could not be read; the rest is empty then.
    std::optional<ImageProblem> problem;
    // As the file has it.
    std::size_t width = 0;
    std::size_t height = 0;
    // The pixels counted: fewer when the picture was scaled down first.
    std::size_t countedWidth = 0;
    std::size_t countedHeight = 0;
    std::optional<LuminanceHistogram> histogram;
    ui::TileBitmap tile;
};

// The samples show at most this much of the image's corner, repeated.
inline constexpr int kSampleTileSide = 128;

// Reads the image file afresh.
ReportImage ReadReportImage(const std::wstring& path);

}  // namespace tintframe
