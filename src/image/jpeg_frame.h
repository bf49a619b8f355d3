#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tintframe::image {

// A JPEG's frame as its SOF segment and the scans' headers give it.
struct JpegComponent {
    int id = 0;
    int h = 1;
    int v = 1;
    int table = 0;
    // Blocks a row and rows of blocks, the frame's MCUs in whole.
    std::size_t blocksWide = 0;
    std::size_t blocksHigh = 0;
    // Samples a row and rows, before upsampling.
    std::size_t sampleWidth = 0;
    std::size_t sampleHeight = 0;
    std::array<std::uint16_t, 64> quantisers{};
    bool quantisersLatched = false;
    int dcTable = 0;
    int acTable = 0;
    int prediction = 0;
};

enum class JpegColours { kGrey, kYCbCr, kRgb, kCmyk, kYcck };

struct JpegFrame {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool progressive = false;
    std::vector<JpegComponent> components;
    int hMax = 1;
    int vMax = 1;
    std::size_t mcusWide = 0;
    std::size_t mcusHigh = 0;
    JpegColours colours = JpegColours::kYCbCr;
    std::size_t BandRows() const { return 8 * static_cast<std::size_t>(vMax); }
};

// a / b, rounded up.
inline std::size_t DividedUp(std::size_t a, std::size_t b) {
    return (a + b - 1) / b;
}

// Coefficients of the MCU rows [first, end), and for a progressive frame a
// bit a coefficient of every block: which are not zero yet.
class JpegCoefficients {
public:
    void Shape(const JpegFrame& frame, bool everyBlockBits) {
        frame_ = &frame;
        if (everyBlockBits) {
            bits_.resize(frame.components.size());
            for (std::size_t c = 0; c < frame.components.size(); ++c) {
                const JpegComponent& k = frame.components[c];
                bits_[c].assign(k.blocksWide * k.blocksHigh, 0);
            }
        }
    }
    void Window(std::size_t first, std::size_t end) {
        first_ = first;
        end_ = end;
        blocks_.resize(frame_->components.size());
        for (std::size_t c = 0; c < frame_->components.size(); ++c) {
            const JpegComponent& k = frame_->components[c];
            blocks_[c].assign(k.blocksWide * static_cast<std::size_t>(k.v) * (end - first) * 64, 0);
        }
        for (auto& bits : bits_) std::fill(bits.begin(), bits.end(), 0);
    }
    // The block's coefficients, or null outside the window.
    std::int16_t* Block(std::size_t c, std::size_t x, std::size_t y) {
        const JpegComponent& k = frame_->components[c];
        const std::size_t row = y / static_cast<std::size_t>(k.v);
        if (row < first_ || row >= end_) return nullptr;
        const std::size_t at = (y - first_ * static_cast<std::size_t>(k.v)) * k.blocksWide + x;
        return &blocks_[c][at * 64];
    }
    std::uint64_t* Bits(std::size_t c, std::size_t x, std::size_t y) {
        if (bits_.empty()) return nullptr;
        return &bits_[c][y * frame_->components[c].blocksWide + x];
    }
    static std::size_t BytesAnMcuRow(const JpegFrame& frame) {
        std::size_t bytes = 0;
        for (const JpegComponent& k : frame.components) {
            bytes += k.blocksWide * static_cast<std::size_t>(k.v) * 64 * sizeof(std::int16_t);
        }
        return bytes;
    }

private:
    const JpegFrame* frame_ = nullptr;
    std::size_t first_ = 0;
    std::size_t end_ = 0;
    std::vector<std::vector<std::int16_t>> blocks_;
    std::vector<std::vector<std::uint64_t>> bits_;
};

}  // namespace tintframe::image
