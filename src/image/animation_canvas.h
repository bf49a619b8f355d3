#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tintframe::image {

// What happens to a frame's area before the next frame is drawn, as a GIF
// says it (its values 0 to 3).
enum class Disposal { kNone, kKeep, kClearToTransparent, kRestorePrevious };

// How a frame's pixels meet what is under them: a GIF's transparent pixels
// leave it; an animated PNG's frame replaces its area (source) or is laid
// over it with its alpha (over).
enum class Blend { kSkipTransparent, kSource, kOver };

struct FrameRect {
    std::uint32_t left = 0;
    std::uint32_t top = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The logical screen of an animation, on which frames are drawn one after
// another as the browser draws them: it starts transparent (Chromium ignores
// a GIF's background colour), a frame's transparent pixels leave what is
// under them, and each frame's disposal is carried out before the next. Holds
// the canvas whole, 4 bytes a pixel, and a copy while a frame is to be
// restored.
class AnimationCanvas {
public:
    AnimationCanvas(std::uint32_t width, std::uint32_t height);

    // Draws a frame of BGRA rows `stride` bytes apart at `rect` (clipped to
    // the canvas); a pixel of alpha 0 is not drawn. The previous frame's
    // disposal is carried out first.
    void Draw(const FrameRect& rect, std::span<const std::uint8_t> bgra, std::size_t stride,
              Disposal disposal);

    // The same a row at a time, for a frame that comes so: the previous
    // frame's disposal is carried out and the next frame placed at `rect`;
    // its rows then come in any order, each pixel once, at columns x0,
    // x0 + step, ... of row `y` of the frame.
    void BeginFrame(const FrameRect& rect, Disposal disposal, Blend blend);
    void DrawRow(std::uint32_t y, std::uint32_t x0, std::uint32_t step,
                 std::span<const std::uint8_t> bgra);

    std::uint32_t Width() const { return width_; }
    std::uint32_t Height() const { return height_; }
    std::size_t Stride() const { return std::size_t{width_} * 4; }
    std::span<const std::uint8_t> Pixels() const { return pixels_; }

private:
    void Dispose();

    std::uint32_t width_;
    std::uint32_t height_;
    std::vector<std::uint8_t> pixels_;
    std::vector<std::uint8_t> saved_;
    FrameRect last_;
    Disposal lastDisposal_ = Disposal::kNone;
    Blend blend_ = Blend::kSkipTransparent;
};

}  // namespace tintframe::image
