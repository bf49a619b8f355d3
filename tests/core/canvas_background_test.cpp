#include "legibility/measure/canvas_background.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace tintframe {
namespace {

using Kind = BackgroundSize::Kind;

// The image pixel at CSS point (x, y), found as a person would on paper:
// walk tile by tile from the placed one to the tile holding the point, then
// column by column across it. No modulo, no division of the point. A point
// on an edge is the pixel's before it.
std::optional<ImagePixel> PaperModel(const CssRect& tile, bool repeatX, bool repeatY,
                                     std::size_t columns, std::size_t rows, double x, double y) {
    const auto along = [](double start, double size, bool repeats, std::size_t pixels,
                          double point) -> std::optional<std::size_t> {
        if (!(size > 0)) return std::nullopt;
        if (repeats) {
            while (point <= start) start -= size;
            while (point > start + size) start += size;
        } else if (point <= start || point > start + size) {
            return std::nullopt;
        }
        for (std::size_t k = 0; k < pixels; ++k) {
            if (point <= start + size * static_cast<double>(k + 1) / static_cast<double>(pixels)) {
                return k;
            }
        }
        return pixels - 1;
    };
    const auto column = along(tile.x, tile.width, repeatX, columns, x);
    const auto row = along(tile.y, tile.height, repeatY, rows, y);
    if (!column || !row) return std::nullopt;
    return ImagePixel{*column, *row};
}

struct Case {
    const char* name;
    CanvasBackground background;
    CssRect area;
    double ratio;
    CssRect tile;  // where the tile should lie, worked out by hand
};

CanvasBackground Background(RepeatKind x, RepeatKind y, LengthPercentage px, LengthPercentage py,
                            BackgroundSize size = {}) {
    CanvasBackground background;
    background.imageWidth = 5;
    background.imageHeight = 3;
    background.repeatX = x;
    background.repeatY = y;
    background.positionX = px;
    background.positionY = py;
    background.size = size;
    return background;
}

constexpr auto kRepeat = RepeatKind::kRepeat;
constexpr auto kNoRepeat = RepeatKind::kNoRepeat;

TEST(CanvasBackground, PlacesTheTileAndMapsEveryDevicePixelAsThePaperModelDoes) {
    const CssRect area{0, 0, 40, 30};
    const std::vector<Case> cases = {
        {"natural size at the origin", Background(kRepeat, kRepeat, {}, {}), area, 1, {0, 0, 5, 3}},
        {"at 2x", Background(kRepeat, kRepeat, {}, {}), area, 2, {0, 0, 5, 3}},
        {"at 1.5x", Background(kRepeat, kRepeat, {}, {}), area, 1.5, {0, 0, 5, 3}},
        {"lengths", Background(kRepeat, kRepeat, {0, 7}, {0, 2}), area, 1, {7, 2, 5, 3}},
        {"negative lengths",
         Background(kRepeat, kRepeat, {0, -7}, {0, -1}),
         area,
         1,
         {-7, -1, 5, 3}},
        {"percentages against area less image",
         Background(kRepeat, kRepeat, {50, 0}, {100, 0}),
         area,
         1,
         {17.5, 27, 5, 3}},
        {"right 10px bottom 4px",
         Background(kRepeat, kRepeat, {100, -10}, {100, -4}),
         area,
         1,
         {25, 23, 5, 3}},
        {"an area away from the origin",
         Background(kNoRepeat, kNoRepeat, {100, 0}, {0, 0}),
         CssRect{8, 4, 40, 30},
         1,
         {43, 4, 5, 3}},
        {"no-repeat", Background(kNoRepeat, kNoRepeat, {0, 6}, {0, 6}), area, 1, {6, 6, 5, 3}},
        {"repeat-x", Background(kRepeat, kNoRepeat, {0, 1}, {0, 9}), area, 2, {1, 9, 5, 3}},
        {"repeat-y", Background(kNoRepeat, kRepeat, {0, 30}, {0, 1}), area, 1, {30, 1, 5, 3}},
        {"lengths for both axes",
         Background(kRepeat, kRepeat, {}, {},
                    {Kind::kAxes, LengthPercentage{0, 10}, LengthPercentage{0, 9}}),
         area,
         1,
         {0, 0, 10, 9}},
        {"width only keeps the ratio",
         Background(kRepeat, kRepeat, {}, {}, {Kind::kAxes, LengthPercentage{0, 10}, {}}),
         area,
         1,
         {0, 0, 10, 6}},
        {"height as a percentage",
         Background(kRepeat, kRepeat, {}, {}, {Kind::kAxes, {}, LengthPercentage{20, 0}}),
         area,
         1,
         {0, 0, 10, 6}},
        {"a tile size cut down to 64ths of a pixel",
         Background(kRepeat, kRepeat, {}, {}, {Kind::kAxes, {}, LengthPercentage{0, 4}}),
         area,
         1,
         {0, 0, 426.0 / 64, 4}},
        {"the same at 1.5x",
         Background(kRepeat, kRepeat, {0, 1}, {}, {Kind::kAxes, {}, LengthPercentage{0, 4}}),
         area,
         1.5,
         {1, 0, 426.0 / 64, 4}},
        {"a tile smaller than the image",
         Background(kRepeat, kRepeat, {0, 1}, {}, {Kind::kAxes, LengthPercentage{0, 2.5}, {}}),
         area,
         2,
         {1, 0, 2.5, 1.5}},
        {"cover",
         Background(kNoRepeat, kNoRepeat, {50, 0}, {50, 0}, {Kind::kCover, {}, {}}),
         area,
         1,
         {-5, 0, 50, 30}},
        {"contain",
         Background(kNoRepeat, kNoRepeat, {50, 0}, {50, 0}, {Kind::kContain, {}, {}}),
         area,
         1,
         {0, 3, 40, 24}},
        {"no size at all",
         Background(kRepeat, kRepeat, {}, {}, {Kind::kAxes, LengthPercentage{0, 0}, {}}),
         area,
         1,
         {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const auto made = CanvasBackgroundMap::Make(c.background, c.area, 5, 3);
        ASSERT_TRUE(std::holds_alternative<CanvasBackgroundMap>(made)) << c.name;
        const CanvasBackgroundMap& map = std::get<CanvasBackgroundMap>(made);
        EXPECT_EQ(map.Tile(), c.tile) << c.name;
        const bool repeatX = c.background.repeatX == kRepeat;
        const bool repeatY = c.background.repeatY == kRepeat;
        int shown = 0;
        for (std::int64_t y = -20; y < 80; ++y) {
            for (std::int64_t x = -20; x < 100; ++x) {
                const double cssX = (static_cast<double>(x) + 0.5) / c.ratio;
                const double cssY = (static_cast<double>(y) + 0.5) / c.ratio;
                const auto expected = PaperModel(c.tile, repeatX, repeatY, 5, 3, cssX, cssY);
                ASSERT_EQ(map.AtDevicePixel(x, y, c.ratio), expected)
                    << c.name << " at device pixel " << x << ", " << y;
                shown += expected.has_value();
            }
        }
        if (c.tile.width > 0) {
            EXPECT_GT(shown, 0) << c.name;
        }
    }
}

TEST(CanvasBackground, ShowsEachImagePixelWhereThePageSaysItLies) {
    // 1x, natural size, 10px 2px: the document's (10, 2) is the image's
    // corner, and a pixel to its left shows the tile before's last column.
    const auto map = std::get<CanvasBackgroundMap>(CanvasBackgroundMap::Make(
        Background(kRepeat, kRepeat, {0, 10}, {0, 2}), {0, 0, 40, 30}, 5, 3));
    EXPECT_EQ(map.AtDevicePixel(10, 2, 1), (ImagePixel{0, 0}));
    EXPECT_EQ(map.AtDevicePixel(9, 2, 1), (ImagePixel{4, 0}));
    EXPECT_EQ(map.AtDevicePixel(0, 0, 1), (ImagePixel{0, 1}));
    // At 2x every image pixel is 2 x 2 device pixels.
    EXPECT_EQ(map.AtDevicePixel(21, 5, 2), (ImagePixel{0, 0}));
    EXPECT_EQ(map.AtDevicePixel(22, 6, 2), (ImagePixel{1, 1}));
    // An image of more pixels than its CSS size (a 2x image drawn at 5 x 3)
    // has two of its pixels to each CSS pixel; at 1x a device pixel's centre
    // lies between two of them, and the first is taken.
    const auto dense = std::get<CanvasBackgroundMap>(
        CanvasBackgroundMap::Make(Background(kRepeat, kRepeat, {}, {}), {0, 0, 40, 30}, 10, 6));
    EXPECT_EQ(dense.AtDevicePixel(1, 1, 2), (ImagePixel{1, 1}));
    EXPECT_EQ(dense.AtDevicePixel(1, 1, 1), (ImagePixel{2, 2}));
    // Centres that fall on an edge between pixels, as Chromium's screenshots
    // of the served pages showed them: 160 x 120 contained in 400 x 300 at
    // 1x (row 77's centre is the image's 31.0) and tiled at 1.5x (row 187's
    // is the second tile's 5.0); each is the pixel before the edge.
    CanvasBackground contained = Background(kNoRepeat, kNoRepeat, {}, {}, {Kind::kContain, {}, {}});
    contained.imageWidth = 160;
    contained.imageHeight = 120;
    const auto contain = std::get<CanvasBackgroundMap>(
        CanvasBackgroundMap::Make(contained, {0, 0, 400, 300}, 160, 120));
    EXPECT_EQ(contain.AtDevicePixel(99, 77, 1), (ImagePixel{39, 30}));
    EXPECT_EQ(contain.RowOf(77, 1), 30u);
    CanvasBackground tiled = Background(kRepeat, kRepeat, {}, {});
    tiled.imageWidth = 160;
    tiled.imageHeight = 120;
    const auto tiles =
        std::get<CanvasBackgroundMap>(CanvasBackgroundMap::Make(tiled, {0, 0, 400, 300}, 160, 120));
    EXPECT_EQ(tiles.AtDevicePixel(12, 187, 1.5), (ImagePixel{8, 4}));
    EXPECT_EQ(tiles.RowOf(187, 1.5), 4u);
}

// The pixels a run names, one flag each; none twice.
std::vector<bool> Named(const CanvasBackgroundMap::Runs& runs, std::size_t pixels) {
    std::vector<bool> named(pixels, false);
    for (std::size_t r = 0; r < runs.count; ++r) {
        EXPECT_LT(runs.runs[r][0], runs.runs[r][1]);
        EXPECT_LE(runs.runs[r][1], pixels);
        for (std::size_t k = runs.runs[r][0]; k < runs.runs[r][1] && k < pixels; ++k) {
            EXPECT_FALSE(named[k]) << "pixel " << k << " named twice";
            named[k] = true;
        }
    }
    return named;
}

TEST(CanvasBackground, NamesEveryPixelASpanOfTheDocumentCovers) {
    const CssRect area{0, 0, 40, 30};
    const std::vector<std::pair<const char*, CanvasBackground>> backgrounds = {
        {"natural size", Background(kRepeat, kRepeat, {}, {})},
        {"negative lengths", Background(kRepeat, kRepeat, {0, -7}, {0, -1})},
        {"no-repeat", Background(kNoRepeat, kNoRepeat, {0, 6}, {0, 6})},
        {"a tile smaller than the image",
         Background(kRepeat, kRepeat, {0, 1}, {}, {Kind::kAxes, LengthPercentage{0, 2.5}, {}})},
        {"a tile twice the image",
         Background(kNoRepeat, kRepeat, {0, 3}, {0, 0.5},
                    {Kind::kAxes, LengthPercentage{0, 10}, LengthPercentage{0, 6}})},
    };
    for (const auto& [name, background] : backgrounds) {
        const auto map =
            std::get<CanvasBackgroundMap>(CanvasBackgroundMap::Make(background, area, 5, 3));
        for (const double length : {0.25, 0.5, 1.0, 1.75, 3.0, 7.0, 40.0}) {
            for (double from = -20; from < 60; from += 0.25) {
                // The pixels under a comb of points an eighth apart across
                // the span: every pixel meets it by a quarter at least.
                std::vector<bool> columns(5, false);
                std::vector<bool> rows(3, false);
                for (double at = from + 0.0625; at < from + length; at += 0.125) {
                    if (const auto column = map.ColumnAt(at)) columns[*column] = true;
                    if (const auto row = map.RowAt(at)) rows[*row] = true;
                }
                EXPECT_EQ(Named(map.ColumnsBetween(from, from + length), 5), columns)
                    << name << ": columns over (" << from << ", " << from + length << "]";
                EXPECT_EQ(Named(map.RowsBetween(from, from + length), 3), rows)
                    << name << ": rows over (" << from << ", " << from + length << "]";
            }
        }
        // The point-by-point answers are those of the whole map.
        for (double x = -10; x < 50; x += 0.75) {
            const auto column = map.ColumnAt(x);
            const auto row = map.RowAt(x / 2);
            const auto both = map.AtPoint(x, x / 2);
            EXPECT_EQ(both,
                      column && row ? std::optional(ImagePixel{*column, *row}) : std::nullopt);
        }
        EXPECT_EQ(map.ColumnsBetween(3, 3).count, 0u) << name;
        EXPECT_EQ(map.RowsBetween(5, std::nan("")).count, 0u) << name;
    }
}

TEST(CanvasBackground, RefusesWhatItCannotMapExactly) {
    for (const RepeatKind kind : {RepeatKind::kSpace, RepeatKind::kRound}) {
        const auto made = CanvasBackgroundMap::Make(Background(kind, kRepeat, {}, {}), {}, 5, 3);
        ASSERT_TRUE(std::holds_alternative<std::string>(made));
        EXPECT_FALSE(std::get<std::string>(made).empty());
        EXPECT_TRUE(std::holds_alternative<std::string>(
            CanvasBackgroundMap::Make(Background(kRepeat, kind, {}, {}), {}, 5, 3)));
    }
    EXPECT_TRUE(std::holds_alternative<std::string>(
        CanvasBackgroundMap::Make(Background(kRepeat, kRepeat, {}, {}), {}, 0, 3)));
}

}  // namespace
}  // namespace tintframe
