#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "image/animation_canvas.h"
#include "image/png_rows.h"

namespace tintframe::image {

// Draws an animated PNG's frames, as they are decoded, on its canvas as the
// browser draws them, and hands the canvas on as each frame is done.
class PngAnimation final : public PngRowSink {
public:
    // False from either stops the read.
    using Started = std::function<bool(const PngHeader&)>;
    using FrameDrawn = std::function<bool(std::uint32_t index, const AnimationCanvas&)>;

    PngAnimation(Started started, FrameDrawn drawn)
        : started_(std::move(started)), drawn_(std::move(drawn)) {}

    bool Start(const PngHeader& header) override;
    bool BeginFrame(const PngFrame& frame) override;
    bool EndFrame() override;
    bool Row(std::uint32_t y, std::uint32_t x0, std::uint32_t step,
             std::span<const std::uint8_t> bgra) override;

private:
    Started started_;
    FrameDrawn drawn_;
    std::optional<AnimationCanvas> canvas_;
    std::uint32_t index_ = 0;
};

}  // namespace tintframe::image
