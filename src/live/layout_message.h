#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "legibility/measure/canvas_background.h"
#include "legibility/measure/page_layout.h"

namespace tintframe::live {

// The page's layout as the served script sends it after each load, resize
// and change of zoom: a POST of one JSON object to "*report/layout".
//
// {"format": 1, "version": 7,
//  "viewport": [1280, 720], "pixelRatio": 1.5, "document": [1280, 2400],
//  "background": null | {
//    "image": "/prefix/*image/photo.jpg", "imageSize": [800, 600],
//    "repeat": ["repeat", "no-repeat"],          // x, y: repeat|no-repeat|space|round
//    "position": [[50, -10], [0, 20]],           // x, y: [percent, px]
//    "size": "auto" | "cover" | "contain" | [W, H],  // W, H: "auto" | [percent, px]
//    "attachment": "scroll" | "fixed" | "local",
//    "area": [x, y, width, height]},             // the root's padding box
//  "texts": [{"index": 0, "text": "見出し", "colour": [255, 255, 255, 255],
//             "large": true, "generated": false,
//             "layers": [{"colour": [0, 0, 0, 128], "image": false}, ...],
//             "boxes": [[x, y, width, height], ...]}, ...]}
//
// Lengths are CSS pixels, boxes in document coordinates. "imageSize" is the
// image's natural size, density-corrected. A position is computed as
// calc(percent% + px) against (area - image), which every computed
// background-position reduces to (`right 10px` is [100, -10]). "index" is
// the text's place in tree order, "text" its characters as a check. A
// generated text's one box is its element's ("generated": true). "layers"
// are the background colours from the text's own element outward, opacity
// applied, and whether each has an image of its own.
inline constexpr int kLayoutFormat = 1;

using tintframe::Attachment;
using tintframe::BackgroundSize;
using tintframe::CanvasBackground;
using tintframe::LengthPercentage;
using tintframe::RepeatKind;

using LayoutBox = tintframe::CssRect;
using LayoutLayer = tintframe::LaidOutLayer;
using LayoutText = tintframe::LaidOutText;
using LayoutMessage = tintframe::PageLayout;

// Why a message was refused: a short phrase for the report's summary.
struct LayoutRefusal {
    std::string reason;
};

// Limits past which a message is no page's: the counts may be lowered (for
// tests), the rest are fixed.
struct LayoutLimits {
    std::size_t largestMessage = 8 * 1024 * 1024;
    std::size_t mostTexts = 20'000;
    std::size_t mostBoxes = 50'000;                  // over all texts
    static constexpr std::size_t kMostLayers = 512;  // per text, as deep as the tree nests
    static constexpr std::size_t kLongestText = 64 * 1024;
    static constexpr std::size_t kLongestAddress = 8 * 1024;
    // Chromium's layout lengths are 1/64 px in 32 bits.
    static constexpr double kLargestLength = 33'554'432;
    static constexpr double kLargestPercent = 1'000'000;
    static constexpr double kLargestPixelRatio = 32;
};

// The layout in `body`, sent by the page of `version`: everything checked,
// all or nothing. Members it does not know are left aside.
std::variant<LayoutMessage, LayoutRefusal> ReadLayoutMessage(std::string_view body,
                                                             std::uint64_t version,
                                                             const LayoutLimits& limits = {});

// The refusal of a message past LayoutLimits::largestMessage, for one whose
// body was dropped unread.
LayoutRefusal OversizedLayout();

}  // namespace tintframe::live
