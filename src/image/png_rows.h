#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>

#include "image/animation_canvas.h"

namespace tintframe::image {

// Fills as much of the buffer as it can and says how many bytes it gave;
// 0 at the end of the file. Throws what it likes on a read error.
using ByteReader = std::function<std::size_t(std::span<std::uint8_t>)>;

struct PngHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool interlaced = false;
    // An animated PNG (acTL with frames, before the image data): its rows
    // come frame by frame, each frame's announced first. A PNG that is not
    // gives its one image's rows alone.
    bool animated = false;
};

// A frame of an animated PNG: its place on the canvas, and how it is drawn.
struct PngFrame {
    std::uint32_t index = 0;
    FrameRect rect;
    // A first frame's "previous" is already said as a clearing, as the
    // browser treats it.
    Disposal disposal = Disposal::kNone;
    Blend blend = Blend::kSource;
};

// Where the rows go, as they are decoded.
class PngRowSink {
public:
    virtual ~PngRowSink() = default;
    // Before the first row; false stops the read.
    virtual bool Start(const PngHeader& header) = 0;
    // Before an animated PNG's frame and after its last row; false stops
    // the read.
    virtual bool BeginFrame(const PngFrame& /*frame*/) { return true; }
    virtual bool EndFrame() { return true; }
    // Pixels of row `y` (of the frame, in an animated PNG), 32-bit BGRA with
    // straight alpha, at columns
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

constexpr std::uint32_t kEveryFrame = std::numeric_limits<std::uint32_t>::max();

// Decodes a PNG file (PNG, Third Edition, as the W3C publishes it) row by row as
// the browser shows it, holding only two rows and the compressed stream's
// window: every bit depth and colour type, tRNS transparency, Adam7
// interlacing. 16-bit samples keep their high byte, as Chromium's decoder
// does; colour profiles and gamma are not applied. Of an animated PNG, the
// frames the browser plays, at most `mostFrames`: a default image outside
// the animation is passed over, and the frames end at the count the file
// gives.
PngRead ReadPngRows(const ByteReader& read, PngRowSink& sink,
                    std::uint32_t mostFrames = kEveryFrame);

struct PngFrames {
    PngRead read = PngRead::kDamaged;
    bool animated = false;
    std::uint32_t frames = 0;
};

// How many frames the browser shows of a PNG, read without giving pixels: 1
// for a still image, whose rows are not decoded (a damaged one is found when
// they are); for an animated one, the frames that decode one after another,
// Chromium showing those before the first that does not (a sequence number
// out of turn, a frame outside the canvas, its data missing or damaged). An
// animated PNG with no such frame is damaged.
// `goOn`, asked now and then, stops the count when false (kStopped).
PngFrames CountPngFrames(const ByteReader& read, const std::function<bool()>& goOn = {});

}  // namespace tintframe::image
