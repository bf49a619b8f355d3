#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "image/png_rows.h"

namespace tintframe::image {

struct JpegHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool progressive = false;
};

// Where a JPEG's rows go, a band at a time, from the top.
class JpegRowSink {
public:
    virtual ~JpegRowSink() = default;
    // Before the first row; false stops the read.
    virtual bool Start(const JpegHeader& header) = 0;
    // `rows` whole rows from row `y`, BGRA, opaque, `stride` bytes apart.
    // False stops the read.
    virtual bool Rows(std::uint32_t y, std::size_t rows, std::span<const std::uint8_t> bgra,
                      std::size_t stride) = 0;
    // Asked after each row of blocks of a pass that gives no rows yet (a
    // picture of several scans); false stops the read.
    virtual bool GoOn() { return true; }
};

enum class JpegRead {
    kDone,         // every row went to the sink
    kCut,          // the file ends early; every row went, those past the data transparent
    kNoPicture,    // the file ends before its first scan
    kNotJpeg,      // no JPEG start marker
    kDamaged,      // a JPEG whose content does not decode
    kUnsupported,  // lossless, hierarchical, arithmetic-coded, not 8-bit, odd sampling
    kStopped,      // the sink said stop
};

struct JpegRows {
    JpegRead read = JpegRead::kDamaged;
    // Of a file cut short, the rows drawn from its data.
    std::uint32_t drawnRows = 0;
};

// Starts the file over, for a picture decoded in more than one pass.
using Rewind = std::function<void()>;

// Coefficients kept at once, by default, for a picture that needs them
// from more than one scan.
constexpr std::size_t kJpegCoefficientBytes = std::size_t{24} << 20;

// Decodes a JPEG (ITU-T T.81 with JFIF and Adobe's colour transforms) as
// Chromium draws it: baseline and extended sequential Huffman and
// progressive frames of 8-bit samples, grey, YCbCr, RGB, CMYK or YCCK, any
// whole-number sampling factors, restart intervals. A single interleaved
// scan is decoded a band of blocks at a time; a picture of several scans
// is decoded once per band of at most `coefficientBytes` of coefficients,
// each pass reading the file again from `rewind` and keeping only its
// band (and a bit a coefficient for the rest, which later scans need).
// A file cut short is drawn as the browser draws it: a progressive one
// whole from the scans there, a sequential one down to the last band its
// data completes, less the rows that band's colours need from the next.
JpegRows ReadJpegRows(const ByteReader& read, const Rewind& rewind, JpegRowSink& sink,
                      std::size_t coefficientBytes = kJpegCoefficientBytes);

}  // namespace tintframe::image
