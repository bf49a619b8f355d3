// Building the page from ten megabytes of editor text: dividing it into
// lines, joining them into the page, and making the page from the text whole
// as CreateTestPage does.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "editor_text.h"
#include "reference_page.h"
#include "test_page/page.h"

namespace tintframe {
namespace {

using performance::EditorTextShape;

constexpr char kReference[] = "img/wall.gif";

void Processed(benchmark::State& state, std::size_t bytes) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes));
}

void BM_EditorLines(benchmark::State& state, EditorTextShape shape) {
    const std::string text = performance::MakeEditorText(performance::kTenMegabytes, shape);
    for (auto _ : state) {
        std::vector<std::string> lines = reference::EditorLines(text);
        benchmark::DoNotOptimize(lines.data());
    }
    Processed(state, text.size());
}

void BM_PageText(benchmark::State& state, EditorTextShape shape) {
    const std::vector<std::string> lines =
        reference::EditorLines(performance::MakeEditorText(performance::kTenMegabytes, shape));
    std::size_t size = 0;
    for (auto _ : state) {
        std::string page = reference::PageText(kReference, lines);
        size = page.size();
        benchmark::DoNotOptimize(page.data());
    }
    Processed(state, size);
}

// The editor's text in, the page's bytes out: by way of its lines, and whole.
void BM_PageFromEditorLines(benchmark::State& state, EditorTextShape shape) {
    const std::string text = performance::MakeEditorText(performance::kTenMegabytes, shape);
    for (auto _ : state) {
        std::string page = reference::PageText(kReference, reference::EditorLines(text));
        benchmark::DoNotOptimize(page.data());
    }
    Processed(state, text.size());
}

void BM_PageTextForEditor(benchmark::State& state, EditorTextShape shape) {
    const std::string text = performance::MakeEditorText(performance::kTenMegabytes, shape);
    for (auto _ : state) {
        std::string page = PageTextForEditor(kReference, text);
        benchmark::DoNotOptimize(page.data());
    }
    Processed(state, text.size());
}

BENCHMARK_CAPTURE(BM_EditorLines, html_lines, EditorTextShape::kHtmlLines)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EditorLines, long_lines, EditorTextShape::kLongLines)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PageText, html_lines, EditorTextShape::kHtmlLines)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PageText, long_lines, EditorTextShape::kLongLines)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PageFromEditorLines, html_lines, EditorTextShape::kHtmlLines)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PageFromEditorLines, long_lines, EditorTextShape::kLongLines)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PageTextForEditor, html_lines, EditorTextShape::kHtmlLines)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PageTextForEditor, long_lines, EditorTextShape::kLongLines)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tintframe
