// From a layout's arrival to each text's histogram: the default body's
// texts at 1280 x 720 over a 12-megapixel photograph, natural size, 1x.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "legibility/measure/canvas_background.h"
#include "legibility/measure/laid_out_rows.h"
#include "legibility/measure/luminance_histogram.h"
#include "legibility/measure/text_coverage.h"
#include "stand_in_pictures.h"
#include "test_page/default_body.h"
#include "text/ansi_encoder.h"
#include "text/code_page.h"

namespace tintframe {
namespace {

using testing::kStandInHeight;
using testing::kStandInWidth;

// The default body's texts laid out as Chromium lays them at 1280 x 720
// (in shape: the heading, sixteen rows of 21 letters each its own text, the
// credit line), each with the boxes of its lines.
std::vector<std::vector<CssRect>> DefaultBodyBoxes() {
    std::vector<std::vector<CssRect>> texts;
    texts.push_back({{8, 21.4375, 520.5, 37}});
    for (int row = 0; row < 16; ++row) {
        for (int letter = 0; letter < 21; ++letter) {
            texts.push_back({{8 + 14.25 * letter, 80 + 18.5 * row, 14.25, 18}});
        }
    }
    texts.push_back({{8, 390, 310.75, 18}, {8, 408, 120, 18}});
    return texts;
}

void BM_DefaultBodyCoverage(benchmark::State& state) {
    const double ratio = static_cast<double>(state.range(0)) / 100;
    const std::vector<std::uint8_t> image = testing::StandInPixels(testing::StandIn::kPhoto);
    const std::vector<std::vector<CssRect>> texts = DefaultBodyBoxes();
    CanvasBackground background;
    background.imageWidth = kStandInWidth;
    background.imageHeight = kStandInHeight;
    for (auto _ : state) {
        const auto map = std::get<CanvasBackgroundMap>(CanvasBackgroundMap::Make(
            background, {0, 0, 1280, 720}, kStandInWidth, kStandInHeight));
        std::uint64_t pixels = 0;
        for (const std::vector<CssRect>& boxes : texts) {
            const TextCoverage coverage = CoverageOf(boxes, ratio, map, {0, 0, 1280, 720});
            LuminanceHistogram::Builder builder;
            AddCoveredPixels(builder, coverage, 0, kStandInHeight, image, kStandInWidth,
                             kStandInWidth * 4);
            pixels += builder.Finish().PixelCount();
        }
        benchmark::DoNotOptimize(pixels);
    }
    state.counters["texts"] = static_cast<double>(texts.size());
}

// The whole of a measurement after a layout arrives: the default body's
// texts tied to their boxes, each row's pixels counted, its verdict and its
// suggestions, over the photograph at 1280 x 720.
void BM_MeasureLaidOutDefaultBody(benchmark::State& state) {
    DecodedImage image{kStandInWidth, kStandInHeight,
                       testing::StandInPixels(testing::StandIn::kPhoto)};
    const LuminanceHistogram whole =
        LuminanceHistogram::FromBgra(image.bgra, image.width, image.height, image.width * 4);
    const PageColours page = ReadPageColours(DefaultEditorText(), ShiftJisCodePage(),
                                             SystemAnsiEncoder(), {}, TextPlaces::kRecord);
    const std::vector<std::vector<CssRect>> boxes = DefaultBodyBoxes();
    PageLayout layout;
    layout.viewportWidth = layout.documentWidth = 1280;
    layout.viewportHeight = layout.documentHeight = 720;
    CanvasBackground canvas;
    canvas.imageWidth = kStandInWidth;
    canvas.imageHeight = kStandInHeight;
    canvas.area = {0, 0, 1280, 720};
    layout.background = canvas;
    for (std::size_t i = 0; i < page.placed.size(); ++i) {
        const PlacedText& placed = page.placed[i];
        layout.texts.push_back({placed.node,
                                std::string(placed.Check()),
                                {},
                                false,
                                placed.box == PlacedText::Box::kElement,
                                {},
                                boxes[std::min(i, boxes.size() - 1)]});
    }
    std::sort(layout.texts.begin(), layout.texts.end(),
              [](const LaidOutText& a, const LaidOutText& b) { return a.index < b.index; });
    std::size_t rows = 0;
    for (auto _ : state) {
        const LaidOutRows measured = MeasureLaidOut(page, layout, image, whole, {255, 255, 255});
        rows = measured.rows.size() - measured.wholeImageRows;
        benchmark::DoNotOptimize(rows);
    }
    state.counters["texts"] = static_cast<double>(page.placed.size());
    state.counters["rows_laid_out"] = static_cast<double>(rows);
}

}  // namespace
}  // namespace tintframe

BENCHMARK(tintframe::BM_MeasureLaidOutDefaultBody)->Unit(benchmark::kMillisecond);
BENCHMARK(tintframe::BM_DefaultBodyCoverage)
    ->Arg(100)
    ->Arg(200)
    ->ArgName("ratio_percent")
    ->Unit(benchmark::kMillisecond);
