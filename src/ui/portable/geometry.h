#pragma once

namespace tintframe::ui {

// Forms are laid out in pixels of a 96-dpi screen, where the window font's
// text height is 12 pixels; elsewhere every position and size grows with it.
inline constexpr int kDesignTextHeight = 12;

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

// Whether the client point (x, y) lies in an area of this size: from 0
// inclusive to the width and height exclusive.
bool Contains(Size area, int x, int y);

// Sides of the parent a control keeps its distance to when the parent is resized.
enum Anchor : unsigned {
    kAnchorLeft = 1,
    kAnchorTop = 2,
    kAnchorRight = 4,
    kAnchorBottom = 8,
};
using Anchors = unsigned;
inline constexpr Anchors kAnchorLeftTop = kAnchorLeft | kAnchorTop;
inline constexpr Anchors kAnchorAll = kAnchorLeft | kAnchorTop | kAnchorRight | kAnchorBottom;

// A designed length in pixels for a font whose text height is `textHeight`,
// rounded to the nearest pixel.
int ScaleLength(int designed, int textHeight);
Size ScaleSize(Size designed, int textHeight);
Bounds ScaleBounds(Bounds designed, int textHeight);

// Where a control laid out at `laidOut` in a parent of client size
// `laidOutParent` goes when the parent's client size becomes `parent`:
// anchored to both sides of an axis it stretches, to the far side only it
// moves, otherwise it stays. Sizes never go below zero.
Bounds AnchoredBounds(Bounds laidOut, Size laidOutParent, Size parent, Anchors anchors);

// `bounds` moved, as little as it takes, to lie inside `area`; when it is
// larger than the area, its left and top edges go to the area's.
Bounds KeptInside(Bounds bounds, Bounds area);

// How many pixels two areas share; 0 when they do not meet.
long long OverlapArea(Bounds a, Bounds b);

// A window's place and size as asked for (from a settings file, say) made
// fit `workArea`: never smaller than `minimum`, no larger than the area
// unless the minimum is, and moved as little as it takes to lie inside, so
// its title bar can be reached. When it is larger than the area its top
// left corner goes to the area's.
Bounds FittedToWorkArea(Bounds wanted, Size minimum, Bounds workArea);

// Where a window of `size` first goes beside the window `owner`, fitted to
// `workArea` as FittedToWorkArea does: right of it, left of it or below it,
// the first of these where it covers nothing of the owner; on a screen
// without room for that, the one of them that covers least of it.
Bounds PlacedBeside(Size size, Size minimum, Bounds owner, Bounds workArea);

}  // namespace tintframe::ui
