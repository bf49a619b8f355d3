#pragma once

#include <optional>
#include <span>

#include "legibility/colour/rgb.h"
#include "legibility/colour/rgba.h"
#include "legibility/measure/canvas_background.h"
#include "legibility/measure/failure_map.h"
#include "legibility/measure/map_picture.h"

namespace tintframe {

// The page as the browser laid it out, with the image it paints behind.
struct LaidOutPage {
    const MapPicture& picture;              // the image's small copy
    const LuminancePlane& plane;            // the image's keys, at full size
    const CanvasBackgroundMap& background;  // where the image lies in the document
    Rgb colour;                             // the page's colour, where no tile lies
    double width;                           // the document's size in CSS pixels
    double height;
};

// The map of one row's texts, drawn at `size` (of the document's shape):
// each pixel shows the document under its centre, and under `boxes` (the
// texts' boxes in CSS pixels of the document) `backing` laid over it and
// where the text fails marked as MarkFailures marks it, by the worst image
// pixel painted anywhere in the shown pixel, so a failing pixel smaller
// than a shown one still shows. Each box is outlined a pixel wide, even one
// smaller than a pixel: in `hatch` where it fails, elsewhere in black or
// white, whichever stands out from what it covers. Nothing is marked where
// no text lies. Throws std::invalid_argument for an empty image, picture
// or document, or a plane of another size than the image `background` maps.
MapPicture LaidOutMap(const LaidOutPage& page, const ReadingByKey& reading,
                      std::span<const CssRect> boxes, std::optional<Rgba> backing, PictureSize size,
                      Rgb hatch);

}  // namespace tintframe
