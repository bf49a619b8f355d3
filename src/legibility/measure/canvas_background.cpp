#include "legibility/measure/canvas_background.h"

#include <algorithm>
#include <cmath>

namespace tintframe {
namespace {

double Resolved(const LengthPercentage& value, double against) {
    return value.percent / 100 * against + value.px;
}

// The tile's width and height: background-size against the positioning
// area, an auto axis following the image's natural ratio.
std::pair<double, double> TileSize(const CanvasBackground& background, const CssRect& area) {
    const double naturalWidth = background.imageWidth;
    const double naturalHeight = background.imageHeight;
    const BackgroundSize& size = background.size;
    if (size.kind != BackgroundSize::Kind::kAxes) {
        const double across = area.width / naturalWidth;
        const double down = area.height / naturalHeight;
        const double scale = size.kind == BackgroundSize::Kind::kCover ? std::max(across, down)
                                                                       : std::min(across, down);
        return {naturalWidth * scale, naturalHeight * scale};
    }
    if (size.width && size.height) {
        return {Resolved(*size.width, area.width), Resolved(*size.height, area.height)};
    }
    if (size.width) {
        const double width = Resolved(*size.width, area.width);
        return {width, width * naturalHeight / naturalWidth};
    }
    if (size.height) {
        const double height = Resolved(*size.height, area.height);
        return {height * naturalWidth / naturalHeight, height};
    }
    return {naturalWidth, naturalHeight};
}

}  // namespace

std::variant<CanvasBackgroundMap, std::string> CanvasBackgroundMap::Make(
    const CanvasBackground& background, const CssRect& area, std::size_t pixelWidth,
    std::size_t pixelHeight) {
    for (const RepeatKind kind : {background.repeatX, background.repeatY}) {
        if (kind == RepeatKind::kSpace || kind == RepeatKind::kRound) {
            return std::string("背景の繰り返し space と round は測れません");
        }
    }
    if (pixelWidth == 0 || pixelHeight == 0 || !(background.imageWidth > 0) ||
        !(background.imageHeight > 0)) {
        return std::string("背景画像の大きさが 0 です");
    }
    CanvasBackgroundMap map;
    auto [width, height] = TileSize(background, area);
    // Chromium's layout lengths are 64ths of a CSS pixel, and the tile's
    // size is cut down to one (a tile of 6.667px paints as 6.65625px: seen
    // in its screenshots at 1x, 1.5x and 2x).
    width = std::floor(width * 64) / 64;
    height = std::floor(height * 64) / 64;
    map.tile_ = {area.x + Resolved(background.positionX, area.width - width),
                 area.y + Resolved(background.positionY, area.height - height), width, height};
    map.repeatX_ = background.repeatX == RepeatKind::kRepeat;
    map.repeatY_ = background.repeatY == RepeatKind::kRepeat;
    map.pixelWidth_ = pixelWidth;
    map.pixelHeight_ = pixelHeight;
    return map;
}

std::optional<std::size_t> CanvasBackgroundMap::Along(double offset, double tileSize, bool repeats,
                                                      std::size_t pixels) {
    // A tile of no size paints nothing.
    if (!(tileSize > 0) || !std::isfinite(offset)) return std::nullopt;
    // The pixel a point lies in, counted along the whole line of tiles; a
    // point on the edge between two pixels is the first one's, as Chromium
    // paints a pixelated image at 1.5x. Multiplied before it is divided, an
    // edge that falls on a whole pixel stays whole (77.5 / 300 * 120 is past
    // 31).
    const double count = static_cast<double>(pixels);
    const double pixel = std::ceil(offset * count / tileSize) - 1;
    if (repeats) return static_cast<std::size_t>(pixel - std::floor(pixel / count) * count);
    if (pixel < 0 || pixel >= count) return std::nullopt;
    return static_cast<std::size_t>(pixel);
}

CanvasBackgroundMap::Runs CanvasBackgroundMap::Between(double from, double to, double tileSize,
                                                       bool repeats, std::size_t pixels) {
    if (!(tileSize > 0) || !std::isfinite(from) || !std::isfinite(to) || !(from < to)) return {};
    // As Along counts them: the pixel just after `from`, and the one `to` is in.
    const double count = static_cast<double>(pixels);
    const double first = std::floor(from / tileSize * count);
    const double last = std::ceil(to / tileSize * count) - 1;
    if (last < first) return {};
    if (repeats) {
        if (last - first + 1 >= count) return {1, {{{0, pixels}}}};
        // Clamped, as rounding far from the tile could step outside it.
        const auto wrapped = [&](double pixel) {
            return static_cast<std::size_t>(
                std::clamp(pixel - std::floor(pixel / count) * count, 0.0, count - 1));
        };
        const std::size_t start = wrapped(first);
        const std::size_t end = wrapped(last);
        if (start <= end) return {1, {{{start, end + 1}}}};
        return {2, {{{start, pixels}, {0, end + 1}}}};
    }
    if (last < 0 || first >= count) return {};
    return {1,
            {{{static_cast<std::size_t>(std::max(first, 0.0)),
               static_cast<std::size_t>(std::min(last, count - 1)) + 1}}}};
}

std::optional<std::size_t> CanvasBackgroundMap::ColumnAt(double x) const {
    return Along(x - tile_.x, tile_.width, repeatX_, pixelWidth_);
}

std::optional<std::size_t> CanvasBackgroundMap::RowAt(double y) const {
    return Along(y - tile_.y, tile_.height, repeatY_, pixelHeight_);
}

CanvasBackgroundMap::Runs CanvasBackgroundMap::ColumnsBetween(double from, double to) const {
    return Between(from - tile_.x, to - tile_.x, tile_.width, repeatX_, pixelWidth_);
}

CanvasBackgroundMap::Runs CanvasBackgroundMap::RowsBetween(double from, double to) const {
    return Between(from - tile_.y, to - tile_.y, tile_.height, repeatY_, pixelHeight_);
}

std::optional<ImagePixel> CanvasBackgroundMap::AtPoint(double x, double y) const {
    const std::optional<std::size_t> column =
        Along(x - tile_.x, tile_.width, repeatX_, pixelWidth_);
    if (!column) return std::nullopt;
    const std::optional<std::size_t> row = Along(y - tile_.y, tile_.height, repeatY_, pixelHeight_);
    if (!row) return std::nullopt;
    return ImagePixel{*column, *row};
}

std::optional<ImagePixel> CanvasBackgroundMap::AtDevicePixel(std::int64_t x, std::int64_t y,
                                                             double pixelRatio) const {
    return AtPoint((static_cast<double>(x) + 0.5) / pixelRatio,
                   (static_cast<double>(y) + 0.5) / pixelRatio);
}

std::optional<std::size_t> CanvasBackgroundMap::ColumnOf(std::int64_t x, double pixelRatio) const {
    return Along((static_cast<double>(x) + 0.5) / pixelRatio - tile_.x, tile_.width, repeatX_,
                 pixelWidth_);
}

std::optional<std::size_t> CanvasBackgroundMap::RowOf(std::int64_t y, double pixelRatio) const {
    return Along((static_cast<double>(y) + 0.5) / pixelRatio - tile_.y, tile_.height, repeatY_,
                 pixelHeight_);
}

}  // namespace tintframe
