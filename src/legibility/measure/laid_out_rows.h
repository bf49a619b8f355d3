#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "legibility/colour/rgb.h"
#include "legibility/measure/canvas_background.h"
#include "legibility/measure/luminance_histogram.h"
#include "legibility/measure/page_layout.h"
#include "legibility/measure/report.h"
#include "legibility/page_walk/page_colours.h"

namespace tintframe {

// The first frame of an image as decoded: BGRA, straight alpha, row after
// row, what the browser paints of it before the page's colour shows through.
struct DecodedImage {
    std::size_t width = 0;
    std::size_t height = 0;
    std::vector<std::uint8_t> bgra;
};

// The report's rows measured where the browser laid the texts out: each row
// counts only the image pixels under its texts' boxes (a pixel under two
// boxes once), mapped as the browser paints the canvas background.
struct LaidOutRows {
    // One per run, in the runs' order, with its suggestions.
    std::vector<LegibilityRow> rows;
    // Of each row, the boxes its pixels were counted under (CSS pixels of
    // the document), and the tree places of its texts; both empty for a row
    // measured over the whole image.
    std::vector<std::vector<CssRect>> boxes;
    std::vector<std::vector<std::uint32_t>> nodes;
    // The rows measured over the whole image instead: over the image, but
    // with a text the layout does not place (a script changed it, or the
    // browser drew none of it).
    std::size_t wholeImageRows = 0;
    // Texts whose node in the browser's tree is another text, or another
    // kind of node: the page's own script has changed the tree.
    std::size_t changedTexts = 0;
    // Texts drawn only with their element's box (generated text, a
    // control's value or placeholder), where the browser gives nothing finer.
    std::size_t elementBoxTexts = 0;
    // The layout could not be used at all: why, for the summary; the rows
    // are then the whole image's.
    std::string refusal;
    // The tile as the browser paints it, when the layout was used.
    std::optional<CanvasBackgroundMap> map;
    // Measurement was stopped: nothing else is set.
    bool stopped = false;
};

// The rows of `page` over `image` (decoded, its histogram `whole`, laid over
// `background`, the page's colour) as `layout` places its texts. A row over
// an opaque colour or over what is not measured is the same as without a
// layout; so is every row when the layout's image is not this one (its size
// differs) or its background cannot be mapped. Stops early once `stop` is
// requested.
LaidOutRows MeasureLaidOut(const PageColours& page, const PageLayout& layout,
                           const DecodedImage& image, const LuminanceHistogram& whole,
                           Rgb background, std::stop_token stop = {});

}  // namespace tintframe
