#include "legibility/measure/luminance_plane.h"

#include <stdexcept>
#include <utility>

#include "legibility/colour/blend.h"

namespace tintframe {

LuminancePlaneBuilder::LuminancePlaneBuilder(std::size_t width, std::size_t height, Rgb background)
    : background_(background) {
    plane_.width = width;
    plane_.height = height;
    plane_.keys.assign(width * height, 0);
}

void LuminancePlaneBuilder::AddBgraRows(std::size_t y, std::size_t x0, std::size_t step,
                                        std::size_t count, std::size_t rows,
                                        std::span<const std::uint8_t> bgra, std::size_t stride) {
    if (count == 0 || rows == 0) return;
    if (step == 0 || y + rows > plane_.height || x0 + (count - 1) * step >= plane_.width) {
        throw std::invalid_argument("pixels outside the luminance plane");
    }
    if (stride / 4 < count || bgra.size() < count * 4 ||
        (bgra.size() - count * 4) / stride < rows - 1) {
        throw std::invalid_argument("fewer bytes than the rows need");
    }
    // Runs of one colour are common (flat areas, a tiled pattern): the key
    // of the pixel before is kept.
    std::uint32_t lastPixel = 0;
    LuminanceKey lastKey = KeyOf({});
    bool known = false;
    for (std::size_t r = 0; r < rows; ++r) {
        const std::uint8_t* pixel = bgra.data() + r * stride;
        LuminanceKey* out = plane_.keys.data() + (y + r) * plane_.width + x0;
        for (std::size_t i = 0; i < count; ++i, pixel += 4, out += step) {
            const std::uint32_t value = static_cast<std::uint32_t>(pixel[0]) |
                                        static_cast<std::uint32_t>(pixel[1]) << 8 |
                                        static_cast<std::uint32_t>(pixel[2]) << 16 |
                                        static_cast<std::uint32_t>(pixel[3]) << 24;
            if (!known || value != lastPixel) {
                const Rgba straight{pixel[2], pixel[1], pixel[0], pixel[3]};
                const Rgb shown =
                    straight.Opaque() ? straight.Channels() : Over(straight, background_);
                lastKey = KeyOf(shown);
                lastPixel = value;
                known = true;
            }
            *out = lastKey;
        }
    }
}

LuminancePlane LuminancePlaneBuilder::Finish() {
    return std::exchange(plane_, LuminancePlane{});
}

}  // namespace tintframe
