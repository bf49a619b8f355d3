#pragma once

#include <windows.h>

#include "ui/image_file.h"
#include "ui/portable/geometry.h"
#include "ui/unique_handle.h"

namespace tintframe::ui {

// A small piece of a picture, kept to be drawn as a pattern, with its
// transparency blended over a background colour as a page shows it.
class TileBitmap {
public:
    TileBitmap() = default;
    // The top left of `image`, at most `largest` in size, over `background`.
    static TileBitmap FromCorner(const BgraImage& image, Size largest, COLORREF background);

    bool Valid() const { return bitmap_.Valid(); }
    HBITMAP Handle() const { return static_cast<HBITMAP>(bitmap_.Get()); }
    Size GetSize() const { return size_; }

private:
    GdiObject bitmap_;
    Size size_;
};

}  // namespace tintframe::ui
