// Fuzzes the JPEG decoder. Whatever the bytes, its bands come from the top,
// one after another, inside the picture; a read that is done or cut has
// given every row once, opaque down to where it drew; and a picture of
// several scans decoded in passes of a few bands each gives the same pixels
// as in one pass.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>

#include "fuzz_check.h"
#include "image/jpeg_rows.h"
#include "memory_reader.h"

namespace {

using namespace tintframe::image;

// Large enough for every shape of picture, small enough to go fast.
constexpr std::uint64_t kMostPixels = std::uint64_t{1} << 16;

class CheckingSink final : public JpegRowSink {
public:
    bool Start(const JpegHeader& header) override {
        FUZZ_CHECK(!started_);
        started_ = true;
        header_ = header;
        FUZZ_CHECK(header.width > 0 && header.height > 0);
        accepted_ = std::uint64_t{header.width} * header.height <= kMostPixels;
        return accepted_;
    }
    bool Rows(std::uint32_t y, std::size_t rows, std::span<const std::uint8_t> bgra,
              std::size_t stride) override {
        FUZZ_CHECK(started_ && accepted_);
        FUZZ_CHECK(y == next_ && rows > 0 && rows <= header_.height - y);
        const std::size_t width = std::size_t{header_.width} * 4;
        FUZZ_CHECK(stride >= width && bgra.size() >= (rows - 1) * stride + width);
        for (std::size_t r = 0; r < rows; ++r) {
            for (std::size_t x = 0; x < width; ++x) {
                const std::uint8_t byte = bgra[r * stride + x];
                if (x % 4 == 3) {
                    FUZZ_CHECK(byte == 0 || byte == 255);
                    if (byte == 255) lastOpaque_ = y + static_cast<std::uint32_t>(r) + 1;
                    if (byte == 0) FUZZ_CHECK(bgra[r * stride + x - 1] == 0);
                }
                hash_ = (hash_ ^ byte) * 0x100000001B3u;
            }
        }
        next_ = y + static_cast<std::uint32_t>(rows);
        return true;
    }
    void Done(const JpegRows& read) const {
        if (read.read == JpegRead::kDone || read.read == JpegRead::kCut) {
            FUZZ_CHECK(started_ && next_ == header_.height);
            FUZZ_CHECK(read.drawnRows <= header_.height);
            if (read.read == JpegRead::kDone) FUZZ_CHECK(read.drawnRows == header_.height);
            FUZZ_CHECK(lastOpaque_ <= read.drawnRows);
        }
        if (read.read == JpegRead::kStopped) FUZZ_CHECK(!accepted_);
    }
    bool Progressive() const { return header_.progressive; }
    std::uint64_t Hash() const { return hash_; }

private:
    bool started_ = false;
    bool accepted_ = false;
    JpegHeader header_;
    std::uint32_t next_ = 0;
    std::uint32_t lastOpaque_ = 0;
    std::uint64_t hash_ = 0xCBF29CE484222325u;
};

JpegRows Read(std::span<const std::uint8_t> bytes, CheckingSink& sink, std::size_t budget) {
    tintframe::testing::MemoryReader reader(bytes, 7);
    return ReadJpegRows(
        std::ref(reader), [&] { reader.Rewind(); }, sink, budget);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    CheckingSink whole;
    const JpegRows read = Read(bytes, whole, kJpegCoefficientBytes);
    whole.Done(read);
    if (read.read != JpegRead::kDone && read.read != JpegRead::kCut) return 0;
    CheckingSink banded;
    const JpegRows again = Read(bytes, banded, 2048);
    banded.Done(again);
    FUZZ_CHECK(again.read == read.read && again.drawnRows == read.drawnRows);
    FUZZ_CHECK(banded.Hash() == whole.Hash());
    return 0;
}
