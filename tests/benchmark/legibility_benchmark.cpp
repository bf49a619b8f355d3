// The legibility report: the histogram of a 12-megapixel image (one pass
// over its pixels), the rows for the default body's 315 colours once the
// histogram exists, and reading the colours out of the editor's HTML.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "editor_text.h"
#include "legibility/luminance_histogram.h"
#include "legibility/report.h"
#include "legibility/report_text.h"
#include "legibility/text_colours.h"
#include "test_page/default_body.h"
#include "text/code_page.h"

namespace tintframe {
namespace {

constexpr std::size_t kWidth = 4000;
constexpr std::size_t kHeight = 3000;

enum class Picture { kPhoto, kNoise };

std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7FEB352D;
    x ^= x >> 15;
    x *= 0x846CA68B;
    return x ^ (x >> 16);
}

std::uint8_t Level(double value) {
    return static_cast<std::uint8_t>(std::lround(std::fmin(std::fmax(value, 0.0), 255.0)));
}

// 32bpp BGRA. A photograph's stand-in: smooth fields of colour with a little
// grain, some hundred thousand colours, as a camera's JPEG has; or noise,
// every pixel any colour, the most colours 12 megapixels can hold.
std::vector<std::uint8_t> Pixels(Picture picture) {
    std::vector<double> across(kWidth);
    std::vector<double> down(kHeight);
    for (std::size_t x = 0; x < kWidth; ++x) across[x] = 90 * std::sin(x * 0.0023);
    for (std::size_t y = 0; y < kHeight; ++y) down[y] = 90 * std::cos(y * 0.0031);
    std::vector<std::uint8_t> bytes(kWidth * kHeight * 4);
    for (std::size_t y = 0; y < kHeight; ++y) {
        for (std::size_t x = 0; x < kWidth; ++x) {
            const std::uint32_t h = Hash(static_cast<std::uint32_t>(y * kWidth + x));
            std::uint8_t* p = &bytes[(y * kWidth + x) * 4];
            if (picture == Picture::kNoise) {
                p[0] = static_cast<std::uint8_t>(h);
                p[1] = static_cast<std::uint8_t>(h >> 8);
                p[2] = static_cast<std::uint8_t>(h >> 16);
            } else {
                const auto grain = [&](int shift) { return static_cast<int>(h >> shift & 7) - 3; };
                p[0] = Level(128 + across[x] - down[y] / 2 + grain(0));
                p[1] = Level(128 + down[y] + across[x] / 3 + grain(3));
                p[2] = Level(128 + across[x] * 0.8 + down[y] * 0.5 + grain(6));
            }
            p[3] = 255;
        }
    }
    return bytes;
}

const std::vector<std::uint8_t>& PixelsOf(Picture picture) {
    static const std::vector<std::uint8_t> photo = Pixels(Picture::kPhoto);
    static const std::vector<std::uint8_t> noise = Pixels(Picture::kNoise);
    return picture == Picture::kPhoto ? photo : noise;
}

void BM_HistogramFromBgra(benchmark::State& state, Picture picture) {
    const std::vector<std::uint8_t>& pixels = PixelsOf(picture);
    std::size_t colours = 0;
    for (auto _ : state) {
        const auto histogram = LuminanceHistogram::FromBgra(pixels, kWidth, kHeight, kWidth * 4);
        colours = histogram.ColourCount();
        benchmark::DoNotOptimize(colours);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pixels.size()));
    state.counters["colours"] = static_cast<double>(colours);
}

std::string DefaultBodyText() {
    std::string text;
    for (const std::string& line : DefaultPageBody()) text += line + "\r\n";
    return text;
}

const LuminanceHistogram& PhotoHistogram() {
    static const LuminanceHistogram histogram =
        LuminanceHistogram::FromBgra(PixelsOf(Picture::kPhoto), kWidth, kHeight, kWidth * 4);
    return histogram;
}

// What the window does each time the editor's text changes: the rows for
// its colours, and the text a copy takes.
void BM_DefaultBodyRows(benchmark::State& state, bool withText) {
    const std::vector<Rgb> colours = TextColours(DefaultBodyText(), ShiftJisCodePage());
    const LuminanceHistogram& histogram = PhotoHistogram();
    for (auto _ : state) {
        std::vector<LegibilityRow> rows = LegibilityRows(histogram, colours);
        if (withText) {
            std::string text = ReportTsvUtf8(rows);
            benchmark::DoNotOptimize(text.data());
        }
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["colours"] = static_cast<double>(colours.size());
}

void BM_TextColours(benchmark::State& state, bool tenMegabytes) {
    const std::string html =
        tenMegabytes ? performance::MakeEditorText(performance::kTenMegabytes,
                                                   performance::EditorTextShape::kHtmlLines)
                     : DefaultBodyText();
    for (auto _ : state) {
        std::vector<Rgb> colours = TextColours(html, ShiftJisCodePage());
        benchmark::DoNotOptimize(colours.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * html.size()));
}

BENCHMARK_CAPTURE(BM_HistogramFromBgra, photo_12_megapixels, Picture::kPhoto)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HistogramFromBgra, noise_12_megapixels, Picture::kNoise)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DefaultBodyRows, rows, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DefaultBodyRows, rows_and_copy_text, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TextColours, default_body, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TextColours, ten_megabytes, true)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tintframe
