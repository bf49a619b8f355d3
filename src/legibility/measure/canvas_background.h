#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace tintframe {

// The canvas background as the browser computed it, and which pixel of its
// image the browser paints at each point of the document.

enum class RepeatKind { kRepeat, kNoRepeat, kSpace, kRound };
enum class Attachment { kScroll, kFixed, kLocal };

// calc(percent% + px).
struct LengthPercentage {
    double percent = 0;
    double px = 0;
    bool operator==(const LengthPercentage&) const = default;
};

// background-size: cover, contain, or per axis (nothing for auto).
struct BackgroundSize {
    enum class Kind { kAxes, kCover, kContain };
    Kind kind = Kind::kAxes;
    std::optional<LengthPercentage> width;
    std::optional<LengthPercentage> height;
    bool operator==(const BackgroundSize&) const = default;
};

// A rectangle in CSS pixels of the document.
struct CssRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool operator==(const CssRect&) const = default;
};

struct CanvasBackground {
    std::string image;  // the address as the page resolved it
    // Its natural size in CSS pixels, density-corrected.
    double imageWidth = 0;
    double imageHeight = 0;
    RepeatKind repeatX = RepeatKind::kRepeat;
    RepeatKind repeatY = RepeatKind::kRepeat;
    LengthPercentage positionX;
    LengthPercentage positionY;
    BackgroundSize size;
    Attachment attachment = Attachment::kScroll;
    // The root element's padding box in the document, which positions the
    // image unless it is fixed.
    CssRect area;
};

// Where a decoded image's pixel lies: column and row.
struct ImagePixel {
    std::size_t x = 0;
    std::size_t y = 0;
    bool operator==(const ImagePixel&) const = default;
};

// The image tiled over the document as the browser paints the canvas
// (CSS Backgrounds 3): one tile of background-size, its size cut down to
// 64ths of a CSS pixel as Chromium lays it out, placed at
// background-position within the positioning area, then repeated along each
// axis that repeats, from that tile both ways.
//
// A device pixel shows the image pixel under its centre (on the edge between
// two, the first). Where the image is not scaled in device pixels (natural
// size at 1x, integral offsets) that is what Chromium paints; scaled, it
// filters between neighbouring pixels and this gives the nearest one
// instead, which is what it paints for image-rendering: pixelated (its
// screenshots agree at 1x, 2x and 1.5x, but for a lone tile's edge and
// tiles of a fractional number of device pixels at 1.5x). So a text's
// pixels are always pixels of the image, in the proportions it covers them.
class CanvasBackgroundMap {
public:
    // The map of `background`, positioned in `area` (the root's padding box,
    // or for a fixed background the viewport at its scroll offset, both in
    // document coordinates), for an image decoded at `pixelWidth` x
    // `pixelHeight`. A short reason instead for what it does not map
    // exactly: space and round, whose tile sizes and gaps Chromium rounds
    // its own way (CSS Backgrounds 3's round, taken as written, differs from
    // its screenshots).
    static std::variant<CanvasBackgroundMap, std::string> Make(const CanvasBackground& background,
                                                               const CssRect& area,
                                                               std::size_t pixelWidth,
                                                               std::size_t pixelHeight);

    // The image pixel at CSS point (x, y) of the document, or nothing where
    // no tile lies (the page's colour shows).
    std::optional<ImagePixel> AtPoint(double x, double y) const;
    // The image pixel the device pixel (x, y) shows at `pixelRatio`.
    std::optional<ImagePixel> AtDevicePixel(std::int64_t x, std::int64_t y,
                                            double pixelRatio) const;

    // The image column a device column shows and the image row a device
    // row shows: a pixel shows the pair, nothing where either is nothing.
    std::optional<std::size_t> ColumnOf(std::int64_t x, double pixelRatio) const;
    std::optional<std::size_t> RowOf(std::int64_t y, double pixelRatio) const;

    // One tile's place and size in CSS pixels.
    CssRect Tile() const { return tile_; }
    // The size of the image it was made for, in pixels.
    std::size_t ImageWidth() const { return pixelWidth_; }
    std::size_t ImageHeight() const { return pixelHeight_; }

    // The image column at document x and the image row at document y; a
    // point shows the pair, nothing where either is nothing.
    std::optional<std::size_t> ColumnAt(double x) const;
    std::optional<std::size_t> RowAt(double y) const;

    // The image pixels painted along one axis somewhere in (from, to]: runs
    // [first, last) of columns or rows, two where the span crosses a tile's
    // edge, none where no tile lies.
    struct Runs {
        std::size_t count = 0;
        std::array<std::array<std::size_t, 2>, 2> runs{};
        bool operator==(const Runs&) const = default;
    };
    Runs ColumnsBetween(double from, double to) const;
    Runs RowsBetween(double from, double to) const;

private:
    CanvasBackgroundMap() = default;
    // The pixel of a tile at `offset` from the tile's origin along one axis.
    static std::optional<std::size_t> Along(double offset, double tileSize, bool repeats,
                                            std::size_t pixels);
    static Runs Between(double from, double to, double tileSize, bool repeats, std::size_t pixels);

    CssRect tile_;
    bool repeatX_ = true;
    bool repeatY_ = true;
    std::size_t pixelWidth_ = 0;
    std::size_t pixelHeight_ = 0;
};

}  // namespace tintframe
