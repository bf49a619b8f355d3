#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "legibility/measure/canvas_background.h"

namespace tintframe {

// The page as a browser laid it out: what it reports of the page it shows,
// so that each text is measured over the pixels behind it.

// A background colour behind a text, from its own element outward.
struct LaidOutLayer {
    std::array<std::uint8_t, 4> rgba{};
    bool image = false;  // the element has a background image of its own
};

// One text the browser drew: a text node's, or an element's own (a
// control's value, a placeholder, generated text), in the element's box.
struct LaidOutText {
    // The node's place in tree order among elements and text nodes (the
    // <html> element is 0).
    std::size_t index = 0;
    // A text node's first characters, as a check; empty for an element's.
    std::string text;
    std::array<std::uint8_t, 4> rgba{};
    bool large = false;
    bool generated = false;  // one box: its element's
    std::vector<LaidOutLayer> layers;
    std::vector<CssRect> boxes;  // CSS pixels, document coordinates
};

struct PageLayout {
    std::uint64_t version = 0;  // of the served page that was laid out
    double viewportWidth = 0;
    double viewportHeight = 0;
    double pixelRatio = 1;
    double documentWidth = 0;
    double documentHeight = 0;
    std::optional<CanvasBackground> background;  // nothing when the canvas has no image
    std::vector<LaidOutText> texts;              // in increasing index
};

}  // namespace tintframe
