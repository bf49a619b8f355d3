#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "image/image_format.h"

namespace tintframe::ui {

// Pixels kept whole: 32 bits each, blue, green, red and straight alpha,
// rows from the top, `stride` bytes apart. Only for small pieces (a tile).
struct BgraImage {
    std::size_t width = 0;
    std::size_t height = 0;
    std::size_t stride = 0;
    std::vector<std::uint8_t> pixels;
};

// Why an image file gave no pixels, or gives none to measure.
enum class ImageFailure {
    kNone,
    kUnknownFormat,  // no decoder for it, or one that cannot give its pixels
    kEmpty,          // a file of 0 bytes
    kCut,            // cut short before any of its picture (a download under way)
    kDamaged,        // a known format, but its content does not decode
    kNotFound,       // no such file or folder
    kCannotOpen,     // there, but not to be opened (access denied, held by another program)
    kNotShown,       // a format browsers do not show as a page background (TIFF, ...)
    kNoCodec,        // a format browsers show, which this system cannot decode (WebP, AVIF)
    kNotRasterised,  // SVG, which the program does not draw
    kTooManyPixels,  // more pixels, over all frames, than a count holds
    kStopped,        // the sink asked to stop
};

// How much of the picture the file holds.
enum class Arrival {
    kWhole,
    // A JPEG cut short: its rows down to where the data ends, the rest
    // transparent, as the browser leaves them.
    kRowsCut,
    // A progressive JPEG cut short: the whole picture from the scans there.
    kScansCut,
};

// What is read, before the first row.
struct PictureInfo {
    image::ImageFormat format = image::ImageFormat::kUnknown;
    // The picture as the browser lays it out: an animation's canvas, an
    // icon's entry that the browser draws.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Frames the browser shows one after another; 1 for a still picture.
    std::uint32_t frames = 1;
    Arrival arrival = Arrival::kWhole;
};

// Where the pixels go, a few rows at a time: every displayed frame whole,
// one after another, each frame's rows from the top.
class PictureSink {
public:
    virtual ~PictureSink() = default;
    // False stops the read.
    virtual bool Start(const PictureInfo& info) = 0;
    // `rows` rows of `frame`, from row `y`, `stride` bytes apart; each of
    // `count` BGRA pixels (straight alpha) at columns x0, x0 + step, ...: a
    // whole row (0, 1) except in the passes of an interlaced PNG, which
    // bring each pixel once in all, and in a JPEG turned by its orientation,
    // whose stored rows come as columns. False stops the read.
    virtual bool Rows(std::uint32_t frame, std::uint32_t y, std::uint32_t x0, std::uint32_t step,
                      std::size_t count, std::size_t rows, std::span<const std::uint8_t> bgra,
                      std::size_t stride) = 0;
    // Asked now and then while no rows come (an animated PNG's frames being
    // counted); false stops the read.
    virtual bool GoOn() { return true; }
    // The size as shown, told as soon as a JPEG's header is read, before the
    // decoder, which may take long before Start.
    virtual void SizeKnown(std::uint32_t /*width*/, std::uint32_t /*height*/) {}
};

// Reads the image file at `path` (any name, however long) as the browser
// shows it as a page background, never holding a still picture whole: PNG
// row by row and JPEG a band of blocks at a time with our own decoders, a JPEG
// turned as its Exif orientation says; BMP in bands through the Windows
// Imaging Component; an icon's largest entry; a GIF's
// or an animated PNG's frames composited on its canvas, every frame; WebP and AVIF through the
// system's codec where it has one (their first frame). Formats browsers do not show, SVG, and files
// that cannot be read give no rows and say why. Needs COM on the thread.
ImageFailure ReadPicture(const std::wstring& path, PictureSink& sink);

}  // namespace tintframe::ui
