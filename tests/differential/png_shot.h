#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "image/png_rows.h"

namespace tintframe {

// A screenshot of Chromium's as BGRA rows, read by the program's own PNG
// reader.
class Shot final : public image::PngRowSink {
public:
    bool Start(const image::PngHeader& header) override {
        width = header.width;
        height = header.height;
        bgra.assign(std::size_t{width} * height * 4, 0);
        return true;
    }
    bool Row(std::uint32_t y, std::uint32_t x0, std::uint32_t step,
             std::span<const std::uint8_t> row) override {
        for (std::size_t i = 0; i < row.size() / 4; ++i) {
            const std::size_t x = x0 + i * step;
            for (int c = 0; c < 4; ++c) bgra[(y * std::size_t{width} + x) * 4 + c] = row[i * 4 + c];
        }
        return true;
    }
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> bgra;
};

}  // namespace tintframe
