#pragma once

// Twelve-megapixel pictures for timing the legibility report, made, not
// read from a file, so every run measures the same pixels: a photograph's
// stand-in (smooth fields of colour with a little grain, some hundreds of
// thousands of colours, as a camera's JPEG has) or noise (every pixel any
// colour, the most colours 12 megapixels can hold). 32-bit BGRA, rows from
// the top.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tintframe::testing {

constexpr std::size_t kStandInWidth = 4000;
constexpr std::size_t kStandInHeight = 3000;

enum class StandIn { kPhoto, kNoise };

inline std::uint32_t StandInHash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7FEB352D;
    x ^= x >> 15;
    x *= 0x846CA68B;
    return x ^ (x >> 16);
}

inline std::uint8_t StandInLevel(double value) {
    return static_cast<std::uint8_t>(std::lround(std::fmin(std::fmax(value, 0.0), 255.0)));
}

inline std::vector<std::uint8_t> StandInPixels(StandIn picture) {
    std::vector<double> across(kStandInWidth);
    std::vector<double> down(kStandInHeight);
    for (std::size_t x = 0; x < kStandInWidth; ++x) across[x] = 90 * std::sin(x * 0.0023);
    for (std::size_t y = 0; y < kStandInHeight; ++y) down[y] = 90 * std::cos(y * 0.0031);
    std::vector<std::uint8_t> bytes(kStandInWidth * kStandInHeight * 4);
    for (std::size_t y = 0; y < kStandInHeight; ++y) {
        for (std::size_t x = 0; x < kStandInWidth; ++x) {
            const std::uint32_t h = StandInHash(static_cast<std::uint32_t>(y * kStandInWidth + x));
            std::uint8_t* p = &bytes[(y * kStandInWidth + x) * 4];
            if (picture == StandIn::kNoise) {
                p[0] = static_cast<std::uint8_t>(h);
                p[1] = static_cast<std::uint8_t>(h >> 8);
                p[2] = static_cast<std::uint8_t>(h >> 16);
            } else {
                const auto grain = [&](int shift) { return static_cast<int>(h >> shift & 7) - 3; };
                p[0] = StandInLevel(128 + across[x] - down[y] / 2 + grain(0));
                p[1] = StandInLevel(128 + down[y] + across[x] / 3 + grain(3));
                p[2] = StandInLevel(128 + across[x] * 0.8 + down[y] * 0.5 + grain(6));
            }
            p[3] = 255;
        }
    }
    return bytes;
}

}  // namespace tintframe::testing
