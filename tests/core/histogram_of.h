#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "legibility/colour/rgb.h"
#include "legibility/measure/luminance_histogram.h"

namespace tintframe {

// A one-row opaque image of these pixels, counted.
inline LuminanceHistogram HistogramOf(const std::vector<Rgb>& pixels) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(pixels.size() * 4);
    for (const Rgb& p : pixels) bytes.insert(bytes.end(), {p.blue, p.green, p.red, 255});
    return LuminanceHistogram::FromBgra(bytes, pixels.size(), 1, pixels.size() * 4);
}

// A stand-in photograph: `count` colours scattered around a few tones, the
// way a picture's smooth fields and grain spread them.
inline std::vector<Rgb> PhotoColours(std::size_t count, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> tone(0, 255);
    std::normal_distribution<double> grain(0, 18);
    std::vector<Rgb> centres;
    for (int i = 0; i < 5; ++i) {
        centres.push_back({static_cast<std::uint8_t>(tone(random)),
                           static_cast<std::uint8_t>(tone(random)),
                           static_cast<std::uint8_t>(tone(random))});
    }
    const auto jitter = [&](std::uint8_t level) {
        const double v = level + grain(random);
        return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
    };
    std::vector<Rgb> pixels;
    for (std::size_t i = 0; i < count; ++i) {
        const Rgb& c = centres[i % centres.size()];
        pixels.push_back({jitter(c.red), jitter(c.green), jitter(c.blue)});
    }
    return pixels;
}

}  // namespace tintframe
