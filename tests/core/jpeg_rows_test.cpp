// The JPEG decoder: files cut short drawn as Chromium draws them, pictures of
// several scans decoded in passes, and the files it cannot draw. Its pixels
// are compared with Chromium's by tests/differential.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "gradient_jpegs.h"
#include "image/jpeg_rows.h"

namespace tintframe::image {
namespace {

using namespace std::string_literals;

template <std::size_t N>
std::string BytesOf(const std::uint8_t (&bytes)[N]) {
    return {reinterpret_cast<const char*>(bytes), N};
}

// The picture as the decoder gave it, and how often it went back to the start.
struct Decoded {
    JpegRows rows;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> bgra;
    int rewinds = 0;
    std::uint8_t At(std::size_t x, std::size_t y, std::size_t channel) const {
        return bgra[(y * width + x) * 4 + channel];
    }
};

class Collect final : public JpegRowSink {
public:
    explicit Collect(Decoded& out, std::uint32_t stopAt) : out_(out), stopAt_(stopAt) {}
    bool Start(const JpegHeader& header) override {
        out_.width = header.width;
        out_.height = header.height;
        out_.bgra.assign(std::size_t{header.width} * header.height * 4, 0xEE);
        return true;
    }
    bool Rows(std::uint32_t y, std::size_t rows, std::span<const std::uint8_t> bgra,
              std::size_t stride) override {
        EXPECT_EQ(y, next_);
        for (std::size_t r = 0; r < rows; ++r) {
            std::copy_n(bgra.data() + r * stride, std::size_t{out_.width} * 4,
                        out_.bgra.data() + (y + r) * out_.width * 4);
        }
        next_ = y + static_cast<std::uint32_t>(rows);
        return next_ < stopAt_;
    }

private:
    Decoded& out_;
    std::uint32_t stopAt_;
    std::uint32_t next_ = 0;
};

Decoded Decode(const std::string& bytes, std::size_t budget = kJpegCoefficientBytes,
               std::uint32_t stopAt = 0xFFFFFFFFu) {
    Decoded out;
    auto at = std::make_shared<std::size_t>(0);
    const ByteReader read = [&bytes, at](std::span<std::uint8_t> buffer) {
        // Pieces of odd sizes, as a file read may give them.
        const std::size_t n = std::min({buffer.size(), bytes.size() - *at, std::size_t{333}});
        std::copy_n(bytes.data() + *at, n, buffer.data());
        *at += n;
        return n;
    };
    Collect sink(out, stopAt);
    out.rows = ReadJpegRows(
        read,
        [&] {
            *at = 0;
            ++out.rewinds;
        },
        sink, budget);
    return out;
}

// Where a download of a baseline file stops, Chromium draws whole bands of
// blocks (8 rows with every channel whole, 16 with chroma halved, less the 2
// rows that take their colours from the next band) and leaves the rest
// transparent; the figures are what headless Chromium drew of these cuts.
TEST(JpegRows, ABaselineFileCutShortIsDrawnDownToItsLastWholeBand) {
    for (const testing::ChromiumCut& cut : testing::kChromiumCuts) {
        SCOPED_TRACE(cut.name);
        const std::string file(reinterpret_cast<const char*>(cut.file.data()), cut.file.size());
        const Decoded all = Decode(file);
        ASSERT_EQ(all.rows.read, JpegRead::kDone);
        EXPECT_EQ(all.rows.drawnRows, 64u);
        const Decoded part = Decode(file.substr(0, cut.size));
        ASSERT_EQ(part.rows.read, JpegRead::kCut);
        EXPECT_EQ(part.rows.drawnRows, cut.drawnRows);
        ASSERT_EQ(part.height, 64u);
        for (std::size_t y = 0; y < 64; ++y) {
            for (std::size_t x = 0; x < 64; x += 9) {
                for (std::size_t c = 0; c < 4; ++c) {
                    const std::uint8_t wanted = y < cut.drawnRows ? all.At(x, y, c) : 0;
                    ASSERT_EQ(part.At(x, y, c), wanted) << x << ", " << y << ", " << c;
                }
            }
        }
    }
}

// Cut in its fourth scan, a progressive file is drawn whole from the scans
// there, as headless Chromium drew it (its column 5, row by row).
TEST(JpegRows, AProgressiveFileCutShortIsDrawnWholeFromItsScans) {
    const std::uint8_t chromium[64] = {
        0xFC, 0xFA, 0xF8, 0xF4, 0xF0, 0xEA, 0xE5, 0xE3, 0xE1, 0xDE, 0xD9, 0xD5, 0xD2,
        0xCE, 0xC9, 0xC5, 0xBE, 0xBB, 0xB6, 0xB2, 0xAE, 0xAA, 0xA5, 0xA2, 0x9E, 0x9A,
        0x95, 0x91, 0x8E, 0x8A, 0x85, 0x82, 0x7D, 0x79, 0x74, 0x70, 0x6D, 0x69, 0x64,
        0x61, 0x5D, 0x59, 0x54, 0x50, 0x4D, 0x49, 0x44, 0x40, 0x39, 0x36, 0x31, 0x2D,
        0x2A, 0x26, 0x21, 0x1D, 0x1C, 0x19, 0x13, 0x0E, 0x09, 0x06, 0x04, 0x02};
    const std::string file = BytesOf(testing::kProgressiveGradient);
    std::size_t scan = 0;
    for (int i = 0; i < 4; ++i) scan = file.find("\xFF\xDA", scan + 1);
    ASSERT_NE(scan, std::string::npos);
    const Decoded part = Decode(file.substr(0, scan + 10));
    ASSERT_EQ(part.rows.read, JpegRead::kCut);
    EXPECT_EQ(part.rows.drawnRows, 64u);
    int most = 0;
    for (std::size_t y = 0; y < 64; ++y) {
        EXPECT_EQ(part.At(5, y, 3), 255);
        for (std::size_t c = 0; c < 3; ++c) {
            most = std::max(most, std::abs(part.At(5, y, c) - chromium[y]));
        }
    }
    EXPECT_LE(most, 5);
    // Cut before its first scan there is no picture.
    EXPECT_EQ(Decode(file.substr(0, 200)).rows.read, JpegRead::kNoPicture);
}

// With room for the coefficients of one band at a time, the file is read
// once for its frame and once a band, and the pixels are the same.
TEST(JpegRows, APictureOfSeveralScansGivesTheSamePixelsInPasses) {
    const std::string file = BytesOf(testing::kProgressiveGradient);
    const Decoded once = Decode(file);
    ASSERT_EQ(once.rows.read, JpegRead::kDone);
    EXPECT_EQ(once.rewinds, 1);
    const Decoded banded = Decode(file, 1);
    ASSERT_EQ(banded.rows.read, JpegRead::kDone);
    EXPECT_EQ(banded.rewinds, 8);
    EXPECT_EQ(banded.bgra, once.bgra);
    // A single interleaved scan is drawn as it is read.
    EXPECT_EQ(Decode(BytesOf(testing::kHalvedChromaGradient), 1).rewinds, 0);
}

std::string WithFrame(const std::string& file, char kind, char precision) {
    std::string changed = file;
    const std::size_t frame = changed.find("\xFF\xC0"s);
    changed[frame + 1] = kind;
    changed[frame + 4] = precision;
    return changed;
}

TEST(JpegRows, SaysWhyAFileGivesNoPicture) {
    const std::string file = BytesOf(testing::kHalvedChromaGradient);
    std::string noTables = file;
    for (std::size_t at = 0; (at = noTables.find("\xFF\xC4"s, at)) != std::string::npos;) {
        noTables[at + 1] = '\xE5';  // an application's segment now
    }
    struct Case {
        const char* name;
        std::string bytes;
        JpegRead read;
    };
    const Case cases[] = {
        {"not a JPEG", "GIF89a"s + file, JpegRead::kNotJpeg},
        {"its headers alone", file.substr(0, 150), JpegRead::kNoPicture},
        {"arithmetic coding", WithFrame(file, '\xC9', 8), JpegRead::kUnsupported},
        {"lossless", WithFrame(file, '\xC3', 8), JpegRead::kUnsupported},
        {"12-bit samples", WithFrame(file, '\xC1', 12), JpegRead::kUnsupported},
        {"extended sequential", WithFrame(file, '\xC1', 8), JpegRead::kDone},
        {"no Huffman tables", noTables, JpegRead::kDamaged},
        {"junk where the markers are", file.substr(0, 20) + "junk"s + file.substr(20),
         JpegRead::kDamaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Decode(c.bytes).rows.read, c.read);
    }
    // The sink may stop it after any band.
    const Decoded stopped = Decode(file, kJpegCoefficientBytes, 16);
    EXPECT_EQ(stopped.rows.read, JpegRead::kStopped);
    EXPECT_EQ(stopped.At(0, 20, 0), 0xEE);
}

// A pass over the scans of a progressive file asks after each row of blocks
// whether to go on, and stops when told, before any row.
TEST(JpegRows, APassOverTheScansStopsWhenTheSinkSaysSo) {
    class Asked final : public JpegRowSink {
    public:
        bool Start(const JpegHeader& /*header*/) override { return true; }
        bool Rows(std::uint32_t /*y*/, std::size_t /*rows*/, std::span<const std::uint8_t>,
                  std::size_t /*stride*/) override {
            ++rows;
            return true;
        }
        bool GoOn() override { return ++asked < 5; }
        int asked = 0;
        int rows = 0;
    };
    const std::string file = BytesOf(testing::kProgressiveGradient);
    std::size_t at = 0;
    const ByteReader read = [&](std::span<std::uint8_t> buffer) {
        const std::size_t n = std::min(buffer.size(), file.size() - at);
        std::copy_n(file.data() + at, n, buffer.data());
        at += n;
        return n;
    };
    Asked sink;
    EXPECT_EQ(ReadJpegRows(
                  read, [&] { at = 0; }, sink)
                  .read,
              JpegRead::kStopped);
    EXPECT_EQ(sink.asked, 5);
    EXPECT_EQ(sink.rows, 0);
}

}  // namespace
}  // namespace tintframe::image
