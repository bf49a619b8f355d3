// The legibility report: the histogram of a 12-megapixel image (one pass
// over its pixels), the rows for the default body's 315 colours once the
// histogram exists, reading the colours out of the editor's HTML, and the
// style sheets of a mebibyte page: reading them and matching every element.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "css_page.h"
#include "css_test_page.h"
#include "editor_text.h"
#include "legibility/css/style_sheet.h"
#include "legibility/measure/luminance_histogram.h"
#include "legibility/measure/report.h"
#include "legibility/measure/report_text.h"
#include "legibility/text_colours.h"
#include "stand_in_pictures.h"
#include "test_page/default_body.h"
#include "text/code_page.h"

namespace tintframe {
namespace {

using testing::StandIn;
using testing::StandInPixels;
constexpr std::size_t kWidth = testing::kStandInWidth;
constexpr std::size_t kHeight = testing::kStandInHeight;

const std::vector<std::uint8_t>& PixelsOf(StandIn picture) {
    static const std::vector<std::uint8_t> photo = StandInPixels(StandIn::kPhoto);
    static const std::vector<std::uint8_t> noise = StandInPixels(StandIn::kNoise);
    return picture == StandIn::kPhoto ? photo : noise;
}

void BM_HistogramFromBgra(benchmark::State& state, StandIn picture) {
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
        LuminanceHistogram::FromBgra(PixelsOf(StandIn::kPhoto), kWidth, kHeight, kWidth * 4);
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

constexpr std::size_t kPageBytes = std::size_t{1} << 20;

const html::Document& CssPage() {
    static const html::Document page =
        css::testing::BuildPage(performance::MakeCssPage(kPageBytes), "", false);
    return page;
}

// A sheet of `kibibytes` KiB; the 100 KiB one has 1,539 style rules.
const std::string& CssSheet(std::int64_t kibibytes) {
    static const std::string small = performance::MakeCssSheet(30 << 10);
    static const std::string large = performance::MakeCssSheet(100 << 10);
    return kibibytes <= 30 ? small : large;
}

// Reading a style sheet: tokens, rules, selectors, the index.
void BM_CssReadSheet(benchmark::State& state) {
    const std::string& sheet = CssSheet(state.range(0));
    for (auto _ : state) {
        css::StyleSheetSet sheets(CssPage(), ShiftJisCodePage(), css::MediaContext{});
        sheets.Add(sheet, 0, css::Origin::kAuthor);
        benchmark::DoNotOptimize(&sheets);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sheet.size()));
}

// Matching every element of a mebibyte page against a sheet.
void BM_CssMatchPage(benchmark::State& state) {
    css::StyleSheetSet sheets(CssPage(), ShiftJisCodePage(), css::MediaContext{});
    sheets.Add(CssSheet(state.range(0)), 0, css::Origin::kAuthor);
    std::vector<css::MatchedDeclaration> matched;
    std::size_t elements = 0;
    std::size_t declarations = 0;
    for (auto _ : state) {
        elements = 0;
        declarations = 0;
        for (html::NodeId id = 0; id < CssPage().nodes.size(); ++id) {
            if (CssPage()[id].kind != html::Node::Kind::kElement) continue;
            matched.clear();
            sheets.Match(id, css::LinkState::kUnvisited, matched);
            ++elements;
            declarations += matched.size();
        }
        benchmark::DoNotOptimize(matched.data());
    }
    state.counters["elements"] = static_cast<double>(elements);
    state.counters["declarations"] = static_cast<double>(declarations);
}

BENCHMARK(BM_CssReadSheet)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CssMatchPage)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HistogramFromBgra, photo_12_megapixels, StandIn::kPhoto)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HistogramFromBgra, noise_12_megapixels, StandIn::kNoise)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DefaultBodyRows, rows, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DefaultBodyRows, rows_and_copy_text, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TextColours, default_body, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TextColours, ten_megabytes, true)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tintframe
