#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "legibility/colour/rgb.h"
#include "legibility/measure/failure_map.h"
#include "legibility/measure/laid_out_rows.h"
#include "legibility/measure/luminance_histogram.h"
#include "legibility/measure/map_picture.h"
#include "legibility/measure/report_text.h"
#include "ui/image_file.h"
#include "ui/tile_bitmap.h"

namespace tintframe {

// What the report keeps of an image: its size, the histogram of its pixels
// and a tile of its top left corner for the samples; never the pixels
// themselves, which are counted a band at a time as they are decoded.
struct ReportImage {
    // Set when the image gives nothing to measure; the rest is empty then.
    std::optional<ImageProblem> problem;
    // A format browsers do not show: the histogram holds the page colour alone.
    bool notShown = false;
    // Counting was stopped before the end; nothing else is set.
    bool stopped = false;
    // The picture as the browser lays it out, and the frames it shows.
    std::size_t width = 0;
    std::size_t height = 0;
    std::size_t frames = 1;
    // A JPEG cut short is counted as the browser draws what there is of it.
    ui::Arrival arrival = ui::Arrival::kWhole;
    std::optional<LuminanceHistogram> histogram;
    ui::TileBitmap tile;
    // Only when the map was asked for: the first frame's luminance, two
    // bytes a pixel, and a small copy of it to draw the map on.
    std::optional<LuminancePlane> plane;
    std::optional<MapPicture> picture;
    // The map was asked for, but the image is too large to keep its plane.
    bool mapTooLarge = false;
    // Only when asked for, for a still image: its decoded pixels, to count
    // again under each text wherever the browser lays it out.
    std::shared_ptr<const DecodedImage> pixels;
    // They were asked for, but the image is too large to keep them.
    bool pixelsTooLarge = false;
};

// The samples show at most this much of the image's corner, repeated.
inline constexpr int kSampleTileSide = 128;
// The map's picture is at most this many pixels a side.
inline constexpr std::size_t kMapPictureSide = 1024;
// Past this many pixels no plane is kept (it takes two bytes a pixel).
inline constexpr std::uint64_t kMostMapPixels = std::uint64_t{1} << 27;
// Past this many pixels no decoded copy is kept (four bytes a pixel).
inline constexpr std::uint64_t kMostKeptPixels = std::uint64_t{1} << 25;

// How far the count is, from 0 to 1.
using CountProgress = std::function<void(double done)>;
// The picture's size as the browser lays it out and its frames, told once
// its header is read, before the first row.
struct CountedSize {
    std::size_t width = 0;
    std::size_t height = 0;
    std::size_t frames = 1;
};
using CountHeader = std::function<void(const CountedSize& size)>;

// Reads the image file afresh and counts every pixel of every frame the
// browser shows, over the page's `background` colour; with `forMap`, keeps
// the plane and picture of its first frame as well, and `forLayout`, the
// pixels of a still image. Stops early, with `stopped` set, once `stop` is
// requested. `header` hears the size first.
ReportImage ReadReportImage(const std::wstring& path, Rgb background = {255, 255, 255},
                            std::stop_token stop = {}, const CountProgress& progress = {},
                            bool forMap = false, const CountHeader& header = {},
                            bool forLayout = false);

}  // namespace tintframe
