// Measures the legibility report on a 12-megapixel JPEG, against the imaging
// component decoding the same file to pixels and nothing more:
//   report_timer RUNS
// Rounds take turns after a warm-up. Prints a "sample report ..." line for
// each round, a "report ..." line of medians, a "rows ..." line for the
// default body's colours once the histogram exists, a "suggestions ..."
// line for both suggestions of every row that does not read, a "map ..."
// line for the map of a 4,096 x 4,096 image for one row (and the count of
// that image with and without its plane), and a "held ..." line: the
// working set the report keeps of the image after it is built, against the
// image's own size in pixels; then a "pageread ..." line for each size of
// editor text (the default body, 1 MiB and 10 MiB of it): the page read
// alone, the copy of the editor's text, how long the main window's thread
// is held by a pause in the typing while the report is open, and how long
// till the rows for the text are in place.
// Exits non-zero when a measurement cannot be made.
#include <windows.h>
// After windows.h, which they need.
#include <psapi.h>
#include <wincodec.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "editor_text.h"
#include "legibility/measure/failure_map.h"
#include "legibility/measure/map_picture.h"
#include "legibility/measure/report.h"
#include "legibility/measure/row_advice.h"
#include "legibility/page_walk/page_colours.h"
#include "main_window/frm_main.h"
#include "recording_desktop.h"
#include "report/report_image.h"
#include "stand_in_pictures.h"
#include "temp_folder.h"
#include "test_images.h"
#include "test_page/default_body.h"
#include "text/ansi_encoder.h"
#include "text/code_page.h"
#include "timing.h"
#include "ui/application.h"
#include "ui/com_ptr.h"

namespace tintframe::performance {
namespace {

// A photograph's stand-in, as in the benchmark of the histogram.
constexpr UINT kWidth = testing::kStandInWidth;
constexpr UINT kHeight = testing::kStandInHeight;

void Check(bool condition, const std::string& what) {
    if (!condition) throw std::runtime_error(what);
}

// The yardstick: the file decoded to 32-bit BGRA pixels, as the report
// needs them, and nothing more.
std::size_t DecodeOnly(const std::wstring& path) {
    ui::ComPtr<IWICImagingFactory> factory;
    ui::ComPtr<IWICBitmapDecoder> decoder;
    ui::ComPtr<IWICBitmapFrameDecode> frame;
    ui::ComPtr<IWICFormatConverter> converter;
    Check(SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IWICImagingFactory, factory.PutVoid())) &&
              SUCCEEDED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ,
                                                           WICDecodeMetadataCacheOnDemand,
                                                           decoder.Put())) &&
              SUCCEEDED(decoder->GetFrame(0, frame.Put())) &&
              SUCCEEDED(factory->CreateFormatConverter(converter.Put())) &&
              SUCCEEDED(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGRA,
                                              WICBitmapDitherTypeNone, nullptr, 0.0,
                                              WICBitmapPaletteTypeCustom)),
          "the imaging component cannot decode the file");
    UINT width = 0, height = 0;
    converter->GetSize(&width, &height);
    std::vector<std::uint8_t> pixels(std::size_t{width} * height * 4);
    Check(SUCCEEDED(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(pixels.size()),
                                          pixels.data())),
          "the imaging component cannot give the pixels");
    return pixels.size();
}

std::size_t WorkingSetKib() {
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    Check(GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory) != FALSE,
          "no memory counters");
    return memory.WorkingSetSize / 1024;
}

// What a pause in the typing costs the main window with the report open,
// for the default body and for 1 and 10 MiB of it in the editor.
void TimePageReads(ui::Application& app, int runs) {
    testing::TempFolder folder(L"tintframe page read");
    testing::RecordingDesktop desktop(folder.Path() + L"tintframe.exe");
    TForm1 form(app, desktop);
    form.Show();
    form.N12Click();
    app.ProcessMessages();
    Check(form.Frm_report.has_value(), "the report did not open");
    for (const std::size_t mib : {std::size_t{0}, std::size_t{1}, std::size_t{10}}) {
        const std::string text =
            mib == 0 ? DefaultEditorText() : MakeEditorText(mib << 20, EditorTextShape::kHtmlLines);
        form.Memo1.SetAnsiText(text);
        Check(static_cast<std::size_t>(GetWindowTextLengthW(form.Memo1.Handle())) == text.size(),
              "the editor did not take the text");
        std::vector<double> readMs, copyMs, blockedMs, settledMs;
        for (int round = 0; round < runs; ++round) {
            {
                const Stopwatch clock;
                const PageColours page =
                    ReadPageColours(text, SystemCodePage(), SystemAnsiEncoder());
                readMs.push_back(clock.Milliseconds());
                Check(!page.runs.empty(), "the page read found no text");
            }
            {
                const Stopwatch clock;
                const std::string copy(form.Memo1.ReadAnsiText());
                copyMs.push_back(clock.Milliseconds());
                Check(copy.size() == text.size(), "the editor's text came back short");
            }
            // The pause's timer, as the window runs it, and the rows in
            // place once the read is done.
            const Stopwatch clock;
            form.Timer1Timer();
            blockedMs.push_back(clock.Milliseconds());
            while (form.Frm_report->ReadingPage()) {
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 1000, QS_ALLINPUT);
                app.ProcessMessages();
            }
            settledMs.push_back(clock.Milliseconds());
            app.ProcessMessages();
        }
        std::printf(
            "pageread size_mib=%zu bytes=%zu read_ms=%.1f copy_ms=%.1f blocked_ms=%.1f "
            "settled_ms=%.1f\n",
            mib, text.size(), Median(readMs), Median(copyMs), Median(blockedMs), Median(settledMs));
    }
}

int Time(int runs) {
    ui::Application app;
    TimePageReads(app, runs);
    testing::TempFolder folder(L"tintframe report");
    const std::wstring photo = folder.Path() + L"photo.jpg";
    {
        std::vector<std::uint8_t> pixels = testing::StandInPixels(testing::StandIn::kPhoto);
        Check(testing::EncodeBgraWithWic(photo, GUID_ContainerFormatJpeg, kWidth, kHeight, pixels,
                                         GUID_WICPixelFormat24bppBGR),
              "cannot write the JPEG");
    }
    const std::vector<TextRun> colours =
        ReadPageColours(DefaultEditorText(), SystemCodePage(), SystemAnsiEncoder()).runs;

    // What the report holds of the image, once made: the working set with
    // it, against the working set before it was read.
    const std::size_t before = WorkingSetKib();
    std::size_t held = 0;
    {
        const ReportImage image = ReadReportImage(photo);
        Check(image.histogram && image.width == kWidth && image.height == kHeight,
              "the report did not read the JPEG");
        held = WorkingSetKib();
    }
    std::vector<double> reportMs, decodeMs;
    for (int round = 0; round < 2 * runs; ++round) {
        // Every other round the yardstick goes first.
        if ((round % 2 == 0) == (round / 2 % 2 == 0)) {
            const Stopwatch clock;
            const ReportImage image = ReadReportImage(photo);
            const std::vector<LegibilityRow> rows = LegibilityRows(*image.histogram, colours);
            reportMs.push_back(clock.Milliseconds());
            Check(rows.size() == colours.size(), "rows are missing");
        } else {
            const Stopwatch clock;
            DecodeOnly(photo);
            decodeMs.push_back(clock.Milliseconds());
        }
    }
    for (int round = 0; round < runs; ++round) {
        std::printf("sample report round=%d report_ms=%.2f decode_ms=%.2f\n", round + 1,
                    reportMs[round], decodeMs[round]);
    }
    std::printf("report report_ms=%.2f decode_ms=%.2f ratio=%.2f megapixels=%.1f runs=%d\n",
                Median(reportMs), Median(decodeMs), Median(reportMs) / Median(decodeMs),
                kWidth * kHeight / 1e6, runs);

    const ReportImage image = ReadReportImage(photo);
    std::vector<double> rowsMs;
    for (int round = 0; round < runs; ++round) {
        const Stopwatch clock;
        const std::vector<LegibilityRow> rows = LegibilityRows(*image.histogram, colours);
        rowsMs.push_back(clock.Milliseconds());
    }
    std::printf("rows colours=%zu image_colours=%zu rows_ms=%.3f\n", colours.size(),
                image.histogram->ColourCount(), Median(rowsMs));

    // Both suggestions for every row that does not read, as the window
    // works them out once per image: the advisors made, each row advised.
    std::vector<double> adviceMs;
    std::size_t advised = 0;
    for (int round = 0; round < runs; ++round) {
        std::vector<LegibilityRow> rows = LegibilityRows(*image.histogram, colours);
        const Stopwatch clock;
        RowAdvisor advisor(*image.histogram);
        AdviseRows(advisor, rows);
        adviceMs.push_back(clock.Milliseconds());
        advised = 0;
        for (const LegibilityRow& row : rows) advised += row.advice.has_value();
    }
    std::printf("suggestions rows=%zu advised=%zu suggestions_ms=%.2f\n", colours.size(), advised,
                Median(adviceMs));

    // The map of a 4,096 x 4,096 image for one row in a pane of 640 x 480,
    // once its plane is held: what selecting a row or pointing at a
    // suggestion costs. And what holding the plane adds to the count.
    const std::wstring large = folder.Path() + L"large.png";
    {
        const std::vector<std::uint8_t> pixels = testing::StandInPixels(testing::StandIn::kPhoto);
        std::vector<std::uint8_t> tiled(std::size_t{4096} * 4096 * 4);
        for (std::size_t y = 0; y < 4096; ++y) {
            for (std::size_t x = 0; x < 4096; ++x) {
                std::copy_n(&pixels[((y % kHeight) * kWidth + x % kWidth) * 4], 4,
                            &tiled[(y * 4096 + x) * 4]);
            }
        }
        Check(testing::EncodeBgraWithWic(large, GUID_ContainerFormatPng, 4096, 4096, tiled,
                                         GUID_WICPixelFormat24bppBGR),
              "cannot write the 4096 x 4096 PNG");
    }
    std::vector<double> countMs, countWithMapMs, mapMs;
    for (int round = 0; round < std::min(runs, 3); ++round) {
        const Stopwatch lean;
        const ReportImage counted = ReadReportImage(large);
        countMs.push_back(lean.Milliseconds());
        Check(counted.histogram && !counted.plane, "the report did not count the 4096 x 4096 PNG");
    }
    ReportImage mapped;
    for (int round = 0; round < std::min(runs, 3); ++round) {
        mapped = ReportImage();
        const Stopwatch clock;
        mapped = ReadReportImage(large, {255, 255, 255}, {}, {}, true);
        countWithMapMs.push_back(clock.Milliseconds());
    }
    Check(mapped.plane && mapped.picture, "the report kept no plane of the 4096 x 4096 PNG");
    const PictureSize size = FitInside(4096, 4096, 640, 480);
    for (int round = 0; round < runs; ++round) {
        const Stopwatch clock;
        const ReadingByKey reading(Opaque({255, 255, 255}), *mapped.histogram, std::nullopt);
        const std::vector<PixelReading> map =
            FailureMap(*mapped.plane, reading, size.width, size.height);
        MapPicture shown = Resampled(*mapped.picture, size);
        MarkFailures(shown, map, HatchColourFor(*mapped.histogram));
        mapMs.push_back(clock.Milliseconds());
    }
    std::printf("map map_ms=%.1f count_ms=%.1f count_with_map_ms=%.1f image_colours=%zu\n",
                Median(mapMs), Median(countMs), Median(countWithMapMs),
                mapped.histogram->ColourCount());
    // A 20000 x 20000 PNG of two colours, counted whole a row at a time:
    // its cost per pixel against the JPEG's (decoding and counting both).
    const std::wstring huge = folder.Path() + L"huge.png";
    Check(testing::EncodeBlackAndWhiteWithWic(huge, GUID_ContainerFormatPng, 20000, 20000,
                                              [](UINT x, UINT) { return x < 5000; }),
          "cannot write the 20000 x 20000 PNG");
    std::vector<double> hugeMs;
    for (int round = 0; round < std::min(runs, 3); ++round) {
        const Stopwatch clock;
        const ReportImage counted = ReadReportImage(huge);
        hugeMs.push_back(clock.Milliseconds());
        Check(counted.histogram && counted.histogram->PixelCount() == 400000000u,
              "the report did not count the 20000 x 20000 PNG");
    }
    std::printf("huge report_ms=%.1f ns_per_pixel=%.2f jpeg_ns_per_pixel=%.2f\n", Median(hugeMs),
                Median(hugeMs) * 1e6 / 4e8, Median(reportMs) * 1e6 / (kWidth * kHeight));
    std::printf("held report_kib=%lld pixels_kib=%zu\n",
                static_cast<long long>(held) - static_cast<long long>(before),
                std::size_t{kWidth} * kHeight * 4 / 1024);
    return 0;
}

// The report's count of one image file, in a process of its own: the
// working set at rest, the peak over the count, and how long it took:
//   report_timer --peak IMAGE
int PeakOf(const char* image) {
    const ui::Application app;
    const std::wstring path(image, image + std::strlen(image));
    PROCESS_MEMORY_COUNTERS before{};
    before.cb = sizeof before;
    GetProcessMemoryInfo(GetCurrentProcess(), &before, sizeof before);
    const Stopwatch watch;
    const ReportImage counted = ReadReportImage(path);
    const double took = watch.Milliseconds();
    PROCESS_MEMORY_COUNTERS after{};
    after.cb = sizeof after;
    GetProcessMemoryInfo(GetCurrentProcess(), &after, sizeof after);
    Check(counted.histogram.has_value(), "the image was not counted");
    std::printf("peak %zux%zu rest_kib=%zu peak_kib=%zu over_rest_kib=%zu count_ms=%.0f\n",
                counted.width, counted.height, before.WorkingSetSize / 1024,
                after.PeakWorkingSetSize / 1024,
                (after.PeakWorkingSetSize - before.WorkingSetSize) / 1024, took);
    return 0;
}

}  // namespace
}  // namespace tintframe::performance

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 0;
    try {
        if (argc == 3 && std::string(argv[1]) == "--peak") {
            return tintframe::performance::PeakOf(argv[2]);
        }
        if (runs > 0) return tintframe::performance::Time(runs);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "report_timer: %s\n", error.what());
        return 1;
    }
    std::fprintf(stderr, "usage: report_timer RUNS | report_timer --peak IMAGE\n");
    return 2;
}
