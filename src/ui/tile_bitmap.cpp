#include "ui/tile_bitmap.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace tintframe::ui {

namespace {

// Straight alpha over the background as Chromium draws it: premultiplied
// and rounded, then the background scaled by (256 - alpha) / 256 added.
std::uint8_t Over(std::uint32_t level, std::uint32_t background, std::uint32_t alpha) {
    return static_cast<std::uint8_t>((level * alpha + 127) / 255 +
                                     (background * (256 - alpha) >> 8));
}

}  // namespace

TileBitmap TileBitmap::FromCorner(const BgraImage& image, Size largest, COLORREF background) {
    TileBitmap tile;
    const int width = static_cast<int>(std::min<std::size_t>(image.width, largest.width));
    const int height = static_cast<int>(std::min<std::size_t>(image.height, largest.height));
    if (width <= 0 || height <= 0) return tile;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first, as the image's
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    tile.bitmap_ = GdiObject(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!tile.bitmap_.Valid() || !bits) throw std::runtime_error("CreateDIBSection failed");
    auto* out = static_cast<std::uint8_t*>(bits);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = image.pixels.data() + static_cast<std::size_t>(y) * image.stride;
        for (int x = 0; x < width; ++x, in += 4, out += 4) {
            out[0] = Over(in[0], GetBValue(background), in[3]);
            out[1] = Over(in[1], GetGValue(background), in[3]);
            out[2] = Over(in[2], GetRValue(background), in[3]);
            out[3] = 0;
        }
    }
    GdiFlush();
    tile.size_ = {width, height};
    return tile;
}

}  // namespace tintframe::ui
