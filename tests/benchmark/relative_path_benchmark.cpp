// The relative image reference between paths a hundred and more folders deep,
// with double-byte folder names, under Shift-JIS and under a code page
// without lead bytes.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "test_page/relative_path.h"
#include "text/code_page.h"

namespace tintframe {
namespace {

// 表ソ in Shift-JIS: both trail bytes are 0x5C, the byte of "\".
constexpr std::string_view kShiftJisName = "\x95\x5C\x83\x5C";
// The same two characters in UTF-8, the native system's code page here.
constexpr std::string_view kUtf8Name = "\xE8\xA1\xA8\xE3\x82\xBD";

std::string Repeat(std::string_view piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

struct DeepPaths {
    std::string base;
    std::string dest;
};

// Page and image under `shared` common folders, then `baseOnly` and
// `destOnly` folders of their own. The image's side spells the common
// folders in other letter case, so every comparison folds case.
DeepPaths MakeDeepPaths(std::string_view name, int shared, int baseOnly, int destOnly) {
    const std::string lower = std::string(name) + "site\\";
    const std::string upper = std::string(name) + "SITE\\";
    return {"C:\\" + Repeat(lower, shared) + Repeat(std::string(name) + "page\\", baseOnly) +
                "test.htm",
            "c:\\" + Repeat(upper, shared) + Repeat(std::string(name) + "img\\", destOnly) +
                "wall.gif"};
}

void BM_MakeRelativePath(benchmark::State& state, std::string_view name, bool shiftJis) {
    const CodePage& cp = shiftJis ? ShiftJisCodePage() : SystemCodePage();
    const DeepPaths paths =
        MakeDeepPaths(name, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                      static_cast<int>(state.range(2)));
    for (auto _ : state) {
        std::string relative = MakeRelativePath(paths.base, paths.dest, cp);
        benchmark::DoNotOptimize(relative.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(paths.base.size() + paths.dest.size()));
}

// Arguments: common folders, the page's own, the image's own. Parting at
// the last folder, parting early, and far deeper than the folder list's
// 129 entries.
void DeepShapes(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgNames({"shared", "page", "image"});
    benchmark->Args({120, 0, 1});
    benchmark->Args({10, 110, 110});
    benchmark->Args({300, 200, 150});
}

BENCHMARK_CAPTURE(BM_MakeRelativePath, shift_jis, kShiftJisName, true)->Apply(DeepShapes);
BENCHMARK_CAPTURE(BM_MakeRelativePath, no_lead_bytes, kUtf8Name, false)->Apply(DeepShapes);

}  // namespace
}  // namespace tintframe
