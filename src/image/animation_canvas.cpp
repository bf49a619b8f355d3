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

// `over` laid on `under` with its straight alpha, the result straight too:
// the colour is the alpha-weighted mean of the two, the under colour weighted
// by what of it shows through.
void Over(const std::uint8_t* over, std::uint8_t* under) {
    const std::uint32_t alpha = over[3];
    if (alpha == 0) return;
    if (alpha == 255 || under[3] == 0) {
        std::memcpy(under, over, 4);
        return;
    }
    // Both weights times 255, so that all stays in integers.
    const std::uint32_t overWeight = alpha * 255;
    const std::uint32_t underWeight = std::uint32_t{under[3]} * (255 - alpha);
    const std::uint32_t total = overWeight + underWeight;
    for (int c = 0; c < 3; ++c) {
        under[c] = static_cast<std::uint8_t>(
            (over[c] * overWeight + under[c] * underWeight + total / 2) / total);
    }
    under[3] = static_cast<std::uint8_t>((total + 127) / 255);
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
    BeginFrame(rect, disposal, Blend::kSkipTransparent);
    for (std::uint32_t y = 0; y < rect.height; ++y) {
        DrawRow(y, 0, 1, bgra.subspan(y * stride, std::size_t{rect.width} * 4));
    }
}

void AnimationCanvas::BeginFrame(const FrameRect& rect, Disposal disposal, Blend blend) {
    Dispose();
    if (disposal == Disposal::kRestorePrevious) saved_ = pixels_;
    last_ = rect;
    lastDisposal_ = disposal;
    blend_ = blend;
}

void AnimationCanvas::DrawRow(std::uint32_t y, std::uint32_t x0, std::uint32_t step,
                              std::span<const std::uint8_t> bgra) {
    const FrameRect area = Clipped(last_, width_, height_);
    if (y >= area.height || step == 0) return;
    std::uint8_t* row = pixels_.data() + (area.top + y) * Stride() + std::size_t{area.left} * 4;
    const std::size_t count = bgra.size() / 4;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t x = x0 + i * step;
        if (x >= area.width) break;
        const std::uint8_t* in = bgra.data() + i * 4;
        std::uint8_t* out = row + x * 4;
        switch (blend_) {
            case Blend::kSkipTransparent:
                if (in[3] != 0) std::memcpy(out, in, 4);
                break;
            case Blend::kSource: std::memcpy(out, in, 4); break;
            case Blend::kOver: Over(in, out); break;
        }
    }
}

}  // namespace tintframe::image
