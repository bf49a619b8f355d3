#include "image/animation_canvas.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace tintframe::image {
namespace {

// The part of `rect` on a canvas of the size given.
FrameRect Clipped(const FrameRect& rect, std::uint32_t width, std::uint32_t height) {
    FrameRect clipped = rect;
    clipped.left = std::min(rect.left, width);
    clipped.top = std::min(rect.top, height);
    clipped.width = std::min(rect.width, width - clipped.left);
    clipped.height = std::min(rect.height, height - clipped.top);
    return clipped;
}

}  // namespace

AnimationCanvas::AnimationCanvas(std::uint32_t width, std::uint32_t height)
    : width_(width), height_(height), pixels_(std::size_t{width} * height * 4, 0) {}

void AnimationCanvas::Dispose() {
    const FrameRect area = Clipped(last_, width_, height_);
    switch (lastDisposal_) {
        case Disposal::kNone:
        case Disposal::kKeep: break;
        case Disposal::kClearToTransparent:
            for (std::uint32_t y = area.top; y < area.top + area.height; ++y) {
                std::memset(pixels_.data() + y * Stride() + std::size_t{area.left} * 4, 0,
                            std::size_t{area.width} * 4);
            }
            break;
        case Disposal::kRestorePrevious:
            if (!saved_.empty()) pixels_.swap(saved_);
            break;
    }
    saved_.clear();
    saved_.shrink_to_fit();
}

void AnimationCanvas::Draw(const FrameRect& rect, std::span<const std::uint8_t> bgra,
                           std::size_t stride, Disposal disposal) {
    if (stride / 4 < rect.width ||
        (rect.height > 0 &&
         bgra.size() < (rect.height - 1) * stride + std::size_t{rect.width} * 4)) {
        throw std::invalid_argument("fewer bytes than the frame needs");
    }
    Dispose();
    if (disposal == Disposal::kRestorePrevious) saved_ = pixels_;
    last_ = rect;
    lastDisposal_ = disposal;
    const FrameRect area = Clipped(rect, width_, height_);
    for (std::uint32_t y = 0; y < area.height; ++y) {
        const std::uint8_t* in = bgra.data() + y * stride;
        std::uint8_t* out = pixels_.data() + (area.top + y) * Stride() + std::size_t{area.left} * 4;
        for (std::uint32_t x = 0; x < area.width; ++x, in += 4, out += 4) {
            if (in[3] != 0) std::memcpy(out, in, 4);
        }
    }
}

}  // namespace tintframe::image
