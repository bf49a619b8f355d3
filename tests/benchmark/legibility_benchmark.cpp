// The legibility report: the histogram of a 12-megapixel image (one pass
// over its pixels), its map over the page as laid out, the rows for the default body's 315 colours
// once the histogram exists, reading the colours out of the editor's HTML, and the style sheets of
// a mebibyte page: reading them and matching every element; and the page's colours read whole
// (tree, style sheets, cascade, runs) for the default body alone and for a mebibyte of the default
// body or of a modern page, each repeated.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "css_page.h"
#include "css_test_page.h"
#include "editor_text.h"
#include "legibility/css/style_sheet.h"
#include "legibility/measure/backing_suggestion.h"
#include "legibility/measure/colour_suggestion.h"
#include "legibility/measure/failure_map.h"
#include "legibility/measure/laid_out_map.h"
#include "legibility/measure/luminance_histogram.h"
#include "legibility/measure/luminance_plane.h"
#include "legibility/measure/map_picture.h"
#include "legibility/measure/report.h"
#include "legibility/measure/report_text.h"
#include "legibility/page_walk/page_colours.h"
#include "stand_in_pictures.h"
#include "test_page/default_body.h"
#include "text/ansi_encoder.h"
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
    const PageColours page =
        ReadPageColours(DefaultBodyText(), ShiftJisCodePage(), SystemAnsiEncoder());
    const LuminanceHistogram& histogram = PhotoHistogram();
    for (auto _ : state) {
        std::vector<LegibilityRow> rows = LegibilityRows(histogram, page.runs);
        if (withText) {
            std::string text = ReportTsvUtf8(rows);
            benchmark::DoNotOptimize(text.data());
        }
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["colours"] = static_cast<double>(page.runs.size());
}

// A translucent text or backing is blended into every distinct colour of
// the image: one row over the photograph's 640,000 colours.
void BM_TranslucentRow(benchmark::State& state, bool scrim) {
    const LuminanceHistogram& histogram = PhotoHistogram();
    std::vector<TextRun> runs(1);
    runs[0].colour = {255, 255, 255, 153};
    if (scrim) {
        runs[0].colour = {255, 255, 255, 255};
        runs[0].backing = {Backing::Kind::kTranslucentOverImage, {0, 0, 0, 128}};
    }
    for (auto _ : state) {
        std::vector<LegibilityRow> rows = LegibilityRows(histogram, runs);
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["image_colours"] = static_cast<double>(histogram.ColourCount());
}

// Both suggestions for every row of the default body that does not read
// over the stand-in photograph, as the window works them out for its two
// columns: the advisors made for the image, then each row advised.
void BM_DefaultBodySuggestions(benchmark::State& state) {
    const PageColours page =
        ReadPageColours(DefaultBodyText(), ShiftJisCodePage(), SystemAnsiEncoder());
    const LuminanceHistogram& histogram = PhotoHistogram();
    std::vector<LegibilityRow> rows = LegibilityRows(histogram, page.runs);
    std::size_t advised = 0;
    for (auto _ : state) {
        RowAdvisor advisor(histogram);
        AdviseRows(advisor, rows);
        advised = 0;
        for (const LegibilityRow& row : rows) advised += row.advice.has_value();
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["rows"] = static_cast<double>(advised);
}

// A 4,096 x 4,096 image made of the stand-in photograph, repeated.
std::vector<std::uint8_t> LargeImage() {
    constexpr std::size_t kSide = 4096;
    const std::vector<std::uint8_t>& pixels = PixelsOf(StandIn::kPhoto);
    std::vector<std::uint8_t> large(kSide * kSide * 4);
    for (std::size_t y = 0; y < kSide; ++y) {
        for (std::size_t x = 0; x < kSide; ++x) {
            std::copy_n(&pixels[((y % kHeight) * kWidth + x % kWidth) * 4], 4,
                        &large[(y * kSide + x) * 4]);
        }
    }
    return large;
}

// What the count does besides the histogram while the map is shown: the
// luminance plane and the small picture of a 4,096 x 4,096 image, a band
// of 64 rows at a time.
void BM_MapImage(benchmark::State& state) {
    constexpr std::size_t kSide = 4096;
    const std::vector<std::uint8_t> image = LargeImage();
    for (auto _ : state) {
        LuminancePlaneBuilder plane(kSide, kSide, {255, 255, 255});
        MapPictureBuilder picture(kSide, kSide, 1024, {255, 255, 255});
        for (std::size_t y = 0; y < kSide; y += 64) {
            const std::span<const std::uint8_t> band(&image[y * kSide * 4], 64 * kSide * 4);
            plane.AddBgraRows(y, 0, 1, kSide, 64, band, kSide * 4);
            picture.AddBgraRows(y, 0, 1, kSide, 64, band, kSide * 4);
        }
        LuminancePlane keys = plane.Finish();
        MapPicture shown = picture.Finish();
        benchmark::DoNotOptimize(keys.keys.data());
        benchmark::DoNotOptimize(shown.bgra.data());
    }
}

// The map of a 4,096 x 4,096 image for one row, drawn into a pane of 640 x
// 480 once the plane exists: the reading of each key, the map, the picture
// scaled to it and hatched.
void BM_FailureMap(benchmark::State& state) {
    constexpr std::size_t kSide = 4096;
    LuminancePlaneBuilder planeBuilder(kSide, kSide, {255, 255, 255});
    MapPictureBuilder pictureBuilder(kSide, kSide, 1024, {255, 255, 255});
    {
        const std::vector<std::uint8_t> image = LargeImage();
        planeBuilder.AddBgraRows(0, 0, 1, kSide, kSide, image, kSide * 4);
        pictureBuilder.AddBgraRows(0, 0, 1, kSide, kSide, image, kSide * 4);
    }
    const LuminancePlane plane = planeBuilder.Finish();
    const MapPicture picture = pictureBuilder.Finish();
    const LuminanceHistogram& histogram = PhotoHistogram();
    const PictureSize size = FitInside(kSide, kSide, 640, 480);
    for (auto _ : state) {
        const ReadingByKey reading(Opaque({255, 255, 255}), histogram, std::nullopt);
        std::vector<PixelReading> map = FailureMap(plane, reading, size.width, size.height);
        MapPicture shown = Resampled(picture, size);
        MarkFailures(shown, map, {255, 0, 255});
        benchmark::DoNotOptimize(shown.bgra.data());
    }
}

// The map of one row over the page as laid out, for the 12-megapixel photo
// as the canvas background once its plane exists: over a page of
// 4,000 x 4,000 (tiled down) with 200 lines of text covering nine tenths of
// it, drawn at 1,024 x 1,024; over 1,280 x 720 with a heading and 15
// lines; or tiled 40px wide over 1,280 x 4,000, every shown pixel
// covering many tiles.
void BM_LaidOutMap(benchmark::State& state, int page) {
    static const LuminancePlane plane = [] {
        LuminancePlaneBuilder builder(kWidth, kHeight, {255, 255, 255});
        builder.AddBgraRows(0, 0, 1, kWidth, kHeight, PixelsOf(StandIn::kPhoto), kWidth * 4);
        return builder.Finish();
    }();
    static const MapPicture picture = [] {
        MapPictureBuilder builder(kWidth, kHeight, 1024, {255, 255, 255});
        builder.AddBgraRows(0, 0, 1, kWidth, kHeight, PixelsOf(StandIn::kPhoto), kWidth * 4);
        return builder.Finish();
    }();
    CanvasBackground background;
    background.imageWidth = kWidth;
    background.imageHeight = kHeight;
    std::vector<CssRect> boxes;
    double width = 4000;
    double height = 4000;
    if (page == 0) {
        for (int line = 0; line < 200; ++line) boxes.push_back({100, 20.0 * line, 3800, 18});
    } else {
        width = 1280;
        height = page == 1 ? 720 : 4000;
        boxes = {{8, 21, 400, 37}, {8, 80, 1264, 18}, {8, 98, 1264, 18}, {8, 116, 700, 18}};
        for (int line = 0; line < 12; ++line) boxes.push_back({8, 150 + 18.0 * line, 1264, 18});
        if (page == 2) background.size = {BackgroundSize::Kind::kAxes, LengthPercentage{0, 40}, {}};
    }
    background.area = {0, 0, width, height};
    const CanvasBackgroundMap map = std::get<CanvasBackgroundMap>(
        CanvasBackgroundMap::Make(background, background.area, kWidth, kHeight));
    const ReadingByKey reading(Opaque({255, 255, 255}), PhotoHistogram(), std::nullopt);
    const PictureSize size =
        FitInside(static_cast<std::size_t>(width), static_cast<std::size_t>(height), 1024, 1024);
    for (auto _ : state) {
        MapPicture shown = LaidOutMap({picture, plane, map, {255, 255, 255}, width, height},
                                      reading, boxes, std::nullopt, size, {255, 0, 255});
        benchmark::DoNotOptimize(shown.bgra.data());
    }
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
BENCHMARK_CAPTURE(BM_TranslucentRow, translucent_text, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TranslucentRow, text_over_a_scrim, true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DefaultBodySuggestions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FailureMap)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LaidOutMap, lines_over_a_4000px_page, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LaidOutMap, default_body_at_1280_by_720, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LaidOutMap, tiled_40px_over_1280_by_4000, 2)->Unit(benchmark::kMillisecond);

constexpr std::size_t kMebibyte = std::size_t{1} << 20;

// A page as a site builder writes one: a style sheet with custom
// properties, classes, descendant rules, a layer and a media query, then
// sections of cards, links, a table and a form (repeated, the content).
constexpr std::string_view kModernPage = R"html(<style>
:root { --ink: #1d1f23; --muted: #5f6670; --accent: oklch(55% 0.18 250); --card: rgba(255,255,255,.86); }
@layer base { body { font: 16px/1.5 system-ui, sans-serif; color: var(--ink); } h1, h2 { font-weight: 700; } }
.site-header { background: #0b1f3a; color: #fff; }
.site-header nav a { color: #cfe3ff; text-decoration: none; }
.site-header nav a:hover { color: #fff; }
.hero h1 { font-size: clamp(2rem, 5vw, 3.5rem); }
.hero p.lead { color: var(--muted); font-size: 1.25rem; }
.card { background-color: var(--card); border-radius: 8px; }
.card h2 { font-size: 1.5rem; color: var(--accent); }
.card .meta { color: #767676; font-size: .875em; }
.card a.more { color: var(--accent); font-weight: 600; }
.badge { background: #ffd54f; color: #3e2723; font-size: 12px; }
table.prices td, table.prices th { padding: 4px 8px; }
table.prices tr:nth-child(even) { background: #f3f5f8; }
.btn { background: linear-gradient(#3b82f6, #1d4ed8); color: white; }
.notice[hidden] { display: none; }
footer { background: #222; color: #bbb; }
footer a:link, footer a:visited { color: #eee; }
@media (max-width: 600px) { .card h2 { font-size: 1.2rem; } }
@media print { body { color: black; } }
</style>
<header class="site-header"><nav><a href="/">Home</a> <a href="/docs">Docs</a> <a href="/blog">Blog</a></nav></header>
<section class="hero"><h1>Build faster pages</h1><p class="lead">Everything you need to ship a site, with none of the waiting.</p></section>
<main>
<article class="card"><h2>Getting started</h2><p class="meta">5 minute read <span class="badge">New</span></p>
<p>Install the tool, point it at a folder and press <b>Build</b>. Pages appear as you save.</p>
<a class="more" href="/start">Read more</a></article>
<article class="card"><h2>Themes</h2><p class="meta">Updated weekly</p>
<p>Pick a theme or write your own with <code>--ink</code> and <code>--accent</code>.</p>
<a class="more" href="/themes">Browse themes</a></article>
<table class="prices"><tr><th>Plan</th><th>Price</th></tr><tr><td>Free</td><td>$0</td></tr><tr><td>Team</td><td>$12</td></tr></table>
<form><input placeholder="Email address"> <button class="btn">Subscribe</button></form>
<p class="notice" hidden>Thanks for subscribing!</p>
</main>
<footer><p>&copy; 2026 Example. <a href="/privacy">Privacy</a></p></footer>
)html";

std::string Repeated(std::string_view piece, std::size_t size) {
    std::string text;
    text.reserve(size + piece.size());
    while (text.size() < size) text += piece;
    return text;
}

// `places`: as the live view reads it, recording where each text stands.
void BM_ReadPageColours(benchmark::State& state, int which, TextPlaces places = TextPlaces::kSkip) {
    std::string html;
    if (which == 0) html = DefaultEditorText();
    if (which == 1) html = Repeated(DefaultEditorText(), kMebibyte);
    if (which == 2) {
        // One style sheet, as a site has, over a mebibyte of its content.
        const std::size_t sheetEnd = kModernPage.find("</style>") + 8;
        html = std::string(kModernPage.substr(0, sheetEnd)) +
               Repeated(kModernPage.substr(sheetEnd), kMebibyte);
    }
    std::size_t runs = 0;
    for (auto _ : state) {
        const PageColours colours =
            ReadPageColours(html, ShiftJisCodePage(), SystemAnsiEncoder(), {}, places);
        runs = colours.runs.size();
        benchmark::DoNotOptimize(colours.runs.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * html.size()));
    state.counters["runs"] = static_cast<double>(runs);
}

BENCHMARK_CAPTURE(BM_ReadPageColours, default_body, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReadPageColours, default_body_1_mebibyte, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadPageColours, modern_page_1_mebibyte, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadPageColours, modern_page_1_mebibyte_placed, 2, TextPlaces::kRecord)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tintframe
