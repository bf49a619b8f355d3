// The colour values the style engine reads for every declaration and
// attribute: CSS colours of each common kind, legacy attribute colours, and
// a translucent colour blended over a row of pixels.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "legibility/colour/blend.h"
#include "legibility/colour/css_colour.h"
#include "legibility/colour/legacy_colour.h"
#include "text/code_page.h"

namespace tintframe {
namespace {

void BM_ParseCssColour(benchmark::State& state, const char* value) {
    const std::string text = value;
    for (auto _ : state) {
        auto colour = ParseCssColour(text);
        benchmark::DoNotOptimize(colour);
    }
}

BENCHMARK_CAPTURE(BM_ParseCssColour, hex, "#FF8000");
BENCHMARK_CAPTURE(BM_ParseCssColour, name, "lightgoldenrodyellow");
BENCHMARK_CAPTURE(BM_ParseCssColour, transparent, "transparent");
BENCHMARK_CAPTURE(BM_ParseCssColour, rgb_commas, "rgb(255, 128, 0)");
BENCHMARK_CAPTURE(BM_ParseCssColour, rgb_alpha, "rgb(255 128 0 / 50%)");
BENCHMARK_CAPTURE(BM_ParseCssColour, hsl, "hsl(30deg 100% 50%)");
BENCHMARK_CAPTURE(BM_ParseCssColour, oklch, "oklch(0.7 0.15 60)");
BENCHMARK_CAPTURE(BM_ParseCssColour, color_mix, "color-mix(in oklab, red 30%, blue)");
BENCHMARK_CAPTURE(BM_ParseCssColour, relative, "rgb(from red calc(r / 2) g b / 50%)");

void BM_ParseLegacyColour(benchmark::State& state, const char* value) {
    const std::string text = value;
    for (auto _ : state) {
        auto colour = ParseLegacyColour(text, ShiftJisCodePage());
        benchmark::DoNotOptimize(colour);
    }
}

BENCHMARK_CAPTURE(BM_ParseLegacyColour, hex, "#FF8000");
BENCHMARK_CAPTURE(BM_ParseLegacyColour, name, "navy");
BENCHMARK_CAPTURE(BM_ParseLegacyColour, any_text, "sky blue");

// One 4000-pixel row of an image under a translucent text colour.
void BM_OverRow(benchmark::State& state) {
    std::vector<Rgb> row(4000);
    for (std::size_t i = 0; i < row.size(); ++i) {
        row[i] = Unpacked(static_cast<std::uint32_t>(i * 2654435761u));
    }
    const Rgba text{200, 100, 50, 128};
    for (auto _ : state) {
        std::uint32_t sum = 0;
        for (const Rgb pixel : row) sum += Packed(Over(text, pixel));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * row.size()));
}

BENCHMARK(BM_OverRow);

}  // namespace
}  // namespace tintframe
