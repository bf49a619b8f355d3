#include "image/png_animation.h"

namespace tintframe::image {

bool PngAnimation::Start(const PngHeader& header) {
    canvas_.emplace(header.width, header.height);
    return started_(header);
}

bool PngAnimation::BeginFrame(const PngFrame& frame) {
    index_ = frame.index;
    canvas_->BeginFrame(frame.rect, frame.disposal, frame.blend);
    return true;
}

bool PngAnimation::EndFrame() {
    return drawn_(index_, *canvas_);
}

bool PngAnimation::Row(std::uint32_t y, std::uint32_t x0, std::uint32_t step,
                       std::span<const std::uint8_t> bgra) {
    canvas_->DrawRow(y, x0, step, bgra);
    return true;
}

}  // namespace tintframe::image
