#include "ui/portable/geometry.h"

#include <algorithm>
#include <cstdint>

namespace tintframe::ui {

int ScaleLength(int designed, int textHeight) {
    // Rounded like MulDiv, half away from zero, so negative offsets mirror positive ones.
    const std::int64_t product = static_cast<std::int64_t>(designed) * textHeight;
    const std::int64_t half = kDesignTextHeight / 2;
    return static_cast<int>(product >= 0 ? (product + half) / kDesignTextHeight
                                         : (product - half) / kDesignTextHeight);
}

Size ScaleSize(Size designed, int textHeight) {
    return {ScaleLength(designed.width, textHeight), ScaleLength(designed.height, textHeight)};
}

Bounds ScaleBounds(Bounds designed, int textHeight) {
    return {ScaleLength(designed.left, textHeight), ScaleLength(designed.top, textHeight),
            ScaleLength(designed.width, textHeight), ScaleLength(designed.height, textHeight)};
}

bool Contains(Size area, int x, int y) {
    return x >= 0 && y >= 0 && x < area.width && y < area.height;
}

namespace {

// One axis: start and length of the control, growth of the parent.
void Follow(int& start, int& length, int growth, bool nearSide, bool farSide) {
    if (farSide && nearSide) {
        length = std::max(0, length + growth);
    } else if (farSide) {
        start += growth;
    }
}

}  // namespace

Bounds AnchoredBounds(Bounds laidOut, Size laidOutParent, Size parent, Anchors anchors) {
    Bounds result = laidOut;
    Follow(result.left, result.width, parent.width - laidOutParent.width,
           (anchors & kAnchorLeft) != 0, (anchors & kAnchorRight) != 0);
    Follow(result.top, result.height, parent.height - laidOutParent.height,
           (anchors & kAnchorTop) != 0, (anchors & kAnchorBottom) != 0);
    return result;
}

Bounds KeptInside(Bounds bounds, Bounds area) {
    const auto axis = [](int start, int length, int areaStart, int areaLength) {
        return std::max(areaStart, std::min(start, areaStart + areaLength - length));
    };
    bounds.left = axis(bounds.left, bounds.width, area.left, area.width);
    bounds.top = axis(bounds.top, bounds.height, area.top, area.height);
    return bounds;
}

}  // namespace tintframe::ui
