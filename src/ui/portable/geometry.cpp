#include "ui/portable/geometry.h"

#include <algorithm>
#include <array>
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

long long OverlapArea(Bounds a, Bounds b) {
    const auto shared = [](int start1, int length1, int start2, int length2) {
        const long long from = std::max(start1, start2);
        const long long to = std::min(static_cast<long long>(start1) + length1,
                                      static_cast<long long>(start2) + length2);
        return std::max(0LL, to - from);
    };
    return shared(a.left, a.width, b.left, b.width) * shared(a.top, a.height, b.top, b.height);
}

Bounds FittedToWorkArea(Bounds wanted, Size minimum, Bounds workArea) {
    wanted.width = std::max(minimum.width, std::min(wanted.width, workArea.width));
    wanted.height = std::max(minimum.height, std::min(wanted.height, workArea.height));
    return KeptInside(wanted, workArea);
}

Bounds PlacedBeside(Size size, Size minimum, Bounds owner, Bounds workArea) {
    // Right of it, left of it, below it: the first that covers nothing of
    // it, else the one that covers least.
    const std::array<Bounds, 3> sides = {
        Bounds{owner.left + owner.width, owner.top, size.width, size.height},
        Bounds{owner.left - size.width, owner.top, size.width, size.height},
        Bounds{owner.left, owner.top + owner.height, size.width, size.height},
    };
    Bounds best{};
    long long least = -1;
    for (const Bounds& side : sides) {
        const Bounds place = FittedToWorkArea(side, minimum, workArea);
        const long long covered = OverlapArea(place, owner);
        if (least < 0 || covered < least) {
            best = place;
            least = covered;
        }
    }
    return best;
}

}  // namespace tintframe::ui
