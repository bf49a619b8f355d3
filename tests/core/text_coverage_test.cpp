#include "legibility/measure/text_coverage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace tintframe {
namespace {

// Wider than every case's boxes, so that none is cut.
constexpr CssRect kDocument{-1000, -1000, 3000, 3000};

using Weights = std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t>;  // (y, x)

// Every device pixel of a wide square, covered when its centre lies after a
// box's left edge and not past its right (the same for top and bottom),
// which is where edges rounded halves up put it; each edge first put on the
// 64th of a device pixel Chromium lays it out at.
Weights PaperWeights(const std::vector<CssRect>& boxes, double ratio,
                     const CanvasBackgroundMap& map, std::uint64_t& uncovered) {
    Weights weights;
    uncovered = 0;
    for (std::int64_t y = -100; y < 200; ++y) {
        for (std::int64_t x = -100; x < 200; ++x) {
            const double cx = static_cast<double>(x) + 0.5;
            const double cy = static_cast<double>(y) + 0.5;
            bool inside = false;
            const auto edge = [ratio](double css) { return std::round(css * ratio * 64) / 64; };
            for (const CssRect& box : boxes) {
                inside = inside || (edge(box.x) < cx && cx <= edge(box.x + box.width) &&
                                    edge(box.y) < cy && cy <= edge(box.y + box.height));
            }
            if (!inside) continue;
            if (const auto pixel = map.AtDevicePixel(x, y, ratio)) {
                ++weights[{static_cast<std::uint32_t>(pixel->y),
                           static_cast<std::uint32_t>(pixel->x)}];
            } else {
                ++uncovered;
            }
        }
    }
    return weights;
}

Weights Expanded(const TextCoverage& coverage) {
    Weights weights;
    for (const CoverageRow& row : coverage.rows) {
        EXPECT_FALSE(row.runs.empty());
        for (std::size_t r = 0; r < row.runs.size(); ++r) {
            const CoverageRun& run = row.runs[r];
            if (r > 0) {
                const CoverageRun& before = row.runs[r - 1];
                EXPECT_TRUE(before.x + before.count < run.x ||
                            (before.x + before.count == run.x && before.weight != run.weight));
            }
            for (std::uint32_t x = run.x; x < run.x + run.count; ++x)
                weights[{row.y, x}] = run.weight;
        }
    }
    return weights;
}

CanvasBackground Tiled(RepeatKind x, RepeatKind y, double offset, BackgroundSize size = {}) {
    CanvasBackground background;
    background.imageWidth = 7;
    background.imageHeight = 4;
    background.repeatX = x;
    background.repeatY = y;
    background.positionX = {0, offset};
    background.positionY = {0, -offset};
    background.size = size;
    return background;
}

struct Case {
    const char* name;
    CanvasBackground background;
    double ratio;
    std::vector<CssRect> boxes;
};

std::vector<Case> Cases() {
    const auto repeat = RepeatKind::kRepeat;
    const auto none = RepeatKind::kNoRepeat;
    const std::vector<CssRect> lines = {{8, 10.4375, 30.5, 18}, {8, 28.4375, 12.25, 18}};
    return {
        {"two lines at 1x", Tiled(repeat, repeat, 0), 1, lines},
        {"two lines at 2x", Tiled(repeat, repeat, 3), 2, lines},
        {"at 1.25x", Tiled(repeat, repeat, -2), 1.25, lines},
        // 146.5 device pixels, as Chromium's float gives it at 1.25x.
        {"a float's half pixel at 1.25x",
         Tiled(repeat, repeat, 0),
         1.25,
         {{10.5249938964844, 117.19999694824219, 34.7, 19.2}}},
        {"overlapping boxes",
         Tiled(repeat, repeat, 0),
         1,
         {{0, 0, 10, 10}, {5, 5, 10, 10}, {2.5, 2.5, 1, 1}}},
        {"half-pixel edges",
         Tiled(repeat, repeat, 0),
         1,
         {{0.5, 0.5, 3, 3}, {10.49, 1.5, 0.02, 4}}},
        {"empty and negative places",
         Tiled(repeat, repeat, 1),
         1,
         {{-20, -3.5, 15, 6}, {4, 4, 0, 9}, {4, 4, 0.3, 0.3}}},
        {"no-repeat, partly off the image", Tiled(none, none, 5), 1, {{0, 0, 20, 12}}},
        {"repeat-x", Tiled(repeat, none, 2), 1.5, {{0, -2, 30, 12}}},
        {"a scaled image, weights past one",
         Tiled(repeat, repeat, 0, {BackgroundSize::Kind::kAxes, LengthPercentage{0, 21}, {}}), 2,
         lines},
        {"a shrunk image",
         Tiled(repeat, repeat, 0, {BackgroundSize::Kind::kAxes, LengthPercentage{0, 3.5}, {}}), 1,
         lines},
        {"one image pixel under a whole box, past a counter's 255",
         Tiled(repeat, repeat, 0, {BackgroundSize::Kind::kAxes, LengthPercentage{0, 700}, {}}),
         1,
         {{1, 1, 60, 60}, {70, 1, 60, 60}}},
    };
}

CanvasBackgroundMap MapOf(const CanvasBackground& background) {
    return std::get<CanvasBackgroundMap>(
        CanvasBackgroundMap::Make(background, {0, 0, 100, 100}, 7, 4));
}

TEST(TextCoverage, WeighsEachImagePixelByTheDevicePixelsOverIt) {
    for (const Case& c : Cases()) {
        const CanvasBackgroundMap map = MapOf(c.background);
        std::uint64_t uncovered = 0;
        const Weights expected = PaperWeights(c.boxes, c.ratio, map, uncovered);
        const TextCoverage coverage = CoverageOf(c.boxes, c.ratio, map, kDocument);
        EXPECT_EQ(Expanded(coverage), expected) << c.name;
        EXPECT_EQ(coverage.uncovered, uncovered) << c.name;
        std::uint64_t covered = 0;
        for (const auto& [at, weight] : expected) covered += weight;
        EXPECT_EQ(coverage.covered, covered) << c.name;
        for (std::size_t r = 1; r < coverage.rows.size(); ++r) {
            EXPECT_LT(coverage.rows[r - 1].y, coverage.rows[r].y) << c.name;
        }
    }
}

TEST(TextCoverage, CoversNothingPastTheDocumentAndRefusesBoxesNoTextHas) {
    const CanvasBackgroundMap map = MapOf(Tiled(RepeatKind::kRepeat, RepeatKind::kRepeat, 0));
    // Half of the box lies left of the document, a quarter above it.
    const std::vector<CssRect> box = {{-5, -2.5, 10, 10}};
    const TextCoverage cut = CoverageOf(box, 2, map, {0, 0, 1280, 720});
    EXPECT_EQ(cut.covered + cut.uncovered, 10u * 15u);
    ASSERT_FALSE(cut.rows.empty());
    // Device row 0 is CSS 0 to 0.5: image row 0, columns from 0.
    EXPECT_EQ(cut.rows.front().y, 0u);
    EXPECT_EQ(cut.rows.front().runs.front().x, 0u);
    // A box over a vast document at 32x, and boxes that add up past the
    // limit, are refused before anything is held.
    const CssRect vast{0, 0, 33'554'432, 33'554'432};
    EXPECT_THROW(CoverageOf(std::vector<CssRect>{vast}, 32, map, vast), std::invalid_argument);
    const std::vector<CssRect> many(65, CssRect{0, 0, 1024, 1024});
    EXPECT_THROW(CoverageOf(many, 1, map, vast), std::invalid_argument);
    const std::vector<CssRect> fewer(65, CssRect{0, 0, 8, 8});
    EXPECT_EQ(CoverageOf(fewer, 1, map, vast).covered, 64u);
    // A top edge of 146.5 device pixels that came back a hair short is still
    // on the half, rounded up, as Chromium paints it.
    // It covers device rows 147 to 151, five, as it does columns.
    const std::vector<CssRect> half = {{0, 117.19999694824219, 4, 4.4}};
    const TextCoverage below = CoverageOf(half, 1.25, map, vast);
    EXPECT_EQ(below.covered + below.uncovered, 5u * 5u);
}

TEST(TextCoverage, CountsTheCoveredPixelsOfEachBandAsOftenAsTheyAreShown) {
    // A 7 x 4 image of distinct colours, a few translucent.
    std::vector<std::uint8_t> image;
    for (std::uint32_t i = 0; i < 28; ++i) {
        image.insert(image.end(), {static_cast<std::uint8_t>(9 * i), static_cast<std::uint8_t>(i),
                                   static_cast<std::uint8_t>(255 - 5 * i),
                                   static_cast<std::uint8_t>(i % 5 == 0 ? 90 : 255)});
    }
    const Rgb page{200, 220, 240};
    for (const Case& c : Cases()) {
        const CanvasBackgroundMap map = MapOf(c.background);
        const TextCoverage coverage = CoverageOf(c.boxes, c.ratio, map, kDocument);
        if (coverage.covered == 0) continue;
        // Bands of three rows, then one, as the decoder may give them.
        LuminanceHistogram::Builder bands(page);
        AddCoveredPixels(bands, coverage, 0, 3, image, 7, 28);
        AddCoveredPixels(bands, coverage, 3, 1, std::span(image).subspan(3 * 28), 7, 28);
        // Each covered device pixel's image pixel, one at a time.
        LuminanceHistogram::Builder one(page);
        std::uint64_t uncovered = 0;
        for (const auto& [at, weight] : PaperWeights(c.boxes, c.ratio, map, uncovered)) {
            for (std::uint32_t k = 0; k < weight; ++k) {
                one.AddBgraRows(std::span(image).subspan((at.first * 7 + at.second) * 4, 4), 1, 1,
                                4);
            }
        }
        std::vector<std::pair<std::uint32_t, std::uint32_t>> got, want;
        const auto collect = [](auto& into) {
            return [&into](Rgb colour, std::uint32_t pixels) {
                into.emplace_back(Packed(colour), pixels);
            };
        };
        bands.Finish().ForEachColour(collect(got));
        one.Finish().ForEachColour(collect(want));
        EXPECT_EQ(got, want) << c.name;
    }
    // A run past the image's width is refused, not read past the row.
    LuminanceHistogram::Builder builder(page);
    TextCoverage wide;
    wide.rows.push_back({0, {{5, 3, 1}}});
    EXPECT_THROW(AddCoveredPixels(builder, wide, 0, 1, image, 7, 28), std::invalid_argument);
}

TEST(TextCoverage, WeightedPixelsCountAsRepeatedOnesPastTheListBeforeTheCounters) {
    // 70,000 pixels of many colours, some translucent, each weighted 1 or
    // 2: past the list a builder keeps before it makes its counters. Dark
    // colours only, so that few blocks of counters are made.
    std::vector<std::uint8_t> pixels;
    for (std::uint32_t i = 0; i < 70'000; ++i) {
        const std::uint32_t h = i * 2654435761u;
        pixels.insert(pixels.end(), {static_cast<std::uint8_t>(h >> 8 & 31),
                                     static_cast<std::uint8_t>(h >> 16 & 31),
                                     static_cast<std::uint8_t>(h >> 24 & 31),
                                     static_cast<std::uint8_t>(i % 7 == 0 ? h : 255)});
    }
    LuminanceHistogram::Builder weighted({10, 20, 30});
    LuminanceHistogram::Builder repeated({10, 20, 30});
    std::vector<std::uint8_t> each;  // every pixel as often as its weight
    for (std::size_t i = 0; i < 70'000; ++i) {
        const auto pixel = std::span(pixels).subspan(i * 4, 4);
        const std::uint32_t weight = 1 + i % 2;
        weighted.AddWeightedBgra(pixel, weight);
        for (std::uint32_t k = 0; k < weight; ++k)
            each.insert(each.end(), pixel.begin(), pixel.end());
    }
    repeated.AddBgraRows(each, each.size() / 4, 1, each.size());
    std::vector<std::pair<std::uint32_t, std::uint32_t>> got, want;
    weighted.Finish().ForEachColour(
        [&](Rgb colour, std::uint32_t count) { got.emplace_back(Packed(colour), count); });
    repeated.Finish().ForEachColour(
        [&](Rgb colour, std::uint32_t count) { want.emplace_back(Packed(colour), count); });
    EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace tintframe
