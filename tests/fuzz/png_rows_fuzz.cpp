// Fuzzes the PNG decoder, still and animated. Whatever the bytes, every row
// it hands out lies inside the image (or the frame's rectangle, inside the
// canvas), frames open and close in turn, and a read that says it is done
// has given every pixel once; the frames counted without pixels are the
// frames a read then draws.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <vector>

#include "fuzz_check.h"
#include "image/png_rows.h"
#include "memory_reader.h"

namespace {

using namespace tintframe::image;

// Large enough for every shape of image, small enough to mark each pixel.
constexpr std::uint64_t kMostPixels = std::uint64_t{1} << 16;

class CheckingSink final : public PngRowSink {
public:
    bool Start(const PngHeader& header) override {
        FUZZ_CHECK(!started_);
        started_ = true;
        header_ = header;
        if (std::uint64_t{header.width} * header.height > kMostPixels) return false;
        if (!header.animated) Open({0, 0, header.width, header.height});
        return true;
    }
    bool BeginFrame(const PngFrame& frame) override {
        FUZZ_CHECK(started_ && header_.animated && !inFrame_);
        FUZZ_CHECK(frame.index == frames_);
        const FrameRect& r = frame.rect;
        FUZZ_CHECK(r.width > 0 && r.height > 0);
        FUZZ_CHECK(r.left <= header_.width && r.width <= header_.width - r.left);
        FUZZ_CHECK(r.top <= header_.height && r.height <= header_.height - r.top);
        FUZZ_CHECK(frame.index > 0 || frame.disposal != Disposal::kRestorePrevious);
        Open(r);
        return true;
    }
    bool EndFrame() override {
        FUZZ_CHECK(inFrame_);
        FUZZ_CHECK(Whole());
        inFrame_ = false;
        ++frames_;
        return true;
    }
    bool Row(std::uint32_t y, std::uint32_t x0, std::uint32_t step,
             std::span<const std::uint8_t> bgra) override {
        FUZZ_CHECK(inFrame_);
        FUZZ_CHECK(step > 0 && !bgra.empty() && bgra.size() % 4 == 0);
        FUZZ_CHECK(y < rect_.height);
        const std::size_t count = bgra.size() / 4;
        FUZZ_CHECK(x0 < rect_.width && (count - 1) <= (rect_.width - 1 - x0) / step);
        for (std::size_t i = 0; i < count; ++i) {
            std::uint8_t& seen = seen_[std::size_t{y} * rect_.width + x0 + i * step];
            FUZZ_CHECK(seen == 0);
            seen = 1;
        }
        return true;
    }

    // After the read: a still image's one "frame" ends with it.
    void Done(PngRead read) {
        if (read != PngRead::kDone) return;
        FUZZ_CHECK(started_);
        if (header_.animated) {
            FUZZ_CHECK(!inFrame_);
        } else {
            FUZZ_CHECK(inFrame_ && Whole());
        }
    }
    bool Animated() const { return header_.animated; }
    // A header of a size the checks can follow.
    bool Accepted() const {
        return started_ && std::uint64_t{header_.width} * header_.height <= kMostPixels;
    }
    std::uint32_t Frames() const { return frames_; }

private:
    void Open(const FrameRect& rect) {
        rect_ = rect;
        seen_.assign(std::size_t{rect.width} * rect.height, 0);
        inFrame_ = true;
    }
    bool Whole() const {
        for (const std::uint8_t seen : seen_) {
            if (seen == 0) return false;
        }
        return true;
    }

    bool started_ = false;
    bool inFrame_ = false;
    PngHeader header_;
    FrameRect rect_;
    std::vector<std::uint8_t> seen_;
    std::uint32_t frames_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    CheckingSink sink;
    tintframe::testing::MemoryReader reader(bytes, 7);
    const PngRead read = ReadPngRows(std::ref(reader), sink);
    sink.Done(read);

    // Counting decodes every row of a frame: only for an image of a size
    // the checks follow (the program stops at its own limit first).
    if (!sink.Accepted()) return 0;
    tintframe::testing::MemoryReader again(bytes, 7);
    const PngFrames counted = CountPngFrames(std::ref(again));
    if (read == PngRead::kDone && sink.Animated()) {
        // Every frame drawn decoded, so counting finds them all.
        FUZZ_CHECK(counted.read == PngRead::kDone && counted.animated);
        FUZZ_CHECK(counted.frames == sink.Frames());
    }
    if (counted.read == PngRead::kDone && counted.animated && counted.frames > 0) {
        // The frames counted are drawn whole, as the report reads them.
        CheckingSink limited;
        tintframe::testing::MemoryReader third(bytes, 7);
        const PngRead drawn = ReadPngRows(std::ref(third), limited, counted.frames);
        limited.Done(drawn);
        if (drawn != PngRead::kStopped) {
            FUZZ_CHECK(drawn == PngRead::kDone);
            FUZZ_CHECK(limited.Frames() == counted.frames);
        }
    }
    return 0;
}
