// Measures the real main window, with a desktop that records instead of
// launching a browser, in a fresh program folder:
//   page_timer time RUNS   CreateTestPage with ten megabytes in the editor,
//                          against CopyFileA of a file of the page's size in
//                          the same folder; rounds take turns after a warm-up
//   page_timer memory      peak working set, as Wine reports it, with the
//                          default page written, then with ten megabytes put
//                          into the editor, then with a page of them written
// Prints a "sample page ..." line for each round, a "page ..." line of
// medians and a "steps ..." line of the page's parts, or a "memory ..." line;
// checks the page's bytes, and exits non-zero when a measurement cannot be made.
#include <windows.h>
// After windows.h, which they need.
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "editor_text.h"
#include "expected_page.h"
#include "main_window/frm_main.h"
#include "recording_desktop.h"
#include "temp_folder.h"
#include "test_page/default_body.h"
#include "test_page/page.h"
#include "timing.h"
#include "ui/application.h"
#include "ui/files.h"

namespace tintframe::performance {
namespace {

using testing::ExpectedPage;
using testing::ReadFileBytes;

void Check(bool condition, const std::string& what) {
    if (!condition) throw std::runtime_error(what);
}

// The main window as the program has it on its first run, shown.
class Program {
public:
    Program() : desktop(folder.Path() + L"tintframe.exe"), form(app, desktop) {
        form.Show();
        app.ProcessMessages();
    }
    std::wstring PagePath() const { return folder.Path() + L"test.htm"; }
    std::wstring ImagePath() const { return folder.Path() + L"img\\wall.gif"; }

    // Puts `text` into the editor and checks that all of it is there.
    void SetEditorText(const std::string& text) {
        form.Memo1.SetAnsiText(text);
        const int held = GetWindowTextLengthW(form.Memo1.Handle());
        Check(static_cast<std::size_t>(held) == text.size(),
              "the editor holds " + std::to_string(held) + " of the " +
                  std::to_string(text.size()) + " characters given");
    }
    // Writes the page as a dropped image would, and checks that it was opened.
    void CreatePage() {
        const std::size_t launches = desktop.launches.size();
        form.CreateTestPage(ImagePath());
        Check(desktop.messages.empty(), "the page could not be saved");
        Check(desktop.launches.size() == launches + 1, "the page was not opened");
    }

    ui::Application app;
    testing::TempFolder folder{L"tintframe page"};
    testing::RecordingDesktop desktop;
    TForm1 form;
};

int Time(int runs) {
    Program program;
    const std::string text = MakeEditorText(kTenMegabytes, EditorTextShape::kHtmlLines);
    const Stopwatch setting;
    program.SetEditorText(text);
    const double setTextMs = setting.Milliseconds();

    program.CreatePage();
    const std::string expected = ExpectedPage(ui::ToAnsi(program.ImagePath()), text);
    Check(ReadFileBytes(program.PagePath()) == expected, "the page's bytes are not as expected");
    const std::wstring source = program.folder.Path() + L"copy source.htm";
    const std::wstring copy = program.folder.Path() + L"copy.htm";
    Check(CopyFileW(program.PagePath().c_str(), source.c_str(), FALSE), "cannot copy the page");

    std::vector<double> pageMs, copyMs;
    for (int round = 0; round < 2 * runs; ++round) {
        // Every other round the copy goes first.
        if ((round % 2 == 0) == (round / 2 % 2 == 0)) {
            const Stopwatch clock;
            program.CreatePage();
            pageMs.push_back(clock.Milliseconds());
        } else {
            const Stopwatch clock;
            Check(CopyFileW(source.c_str(), copy.c_str(), FALSE), "CopyFileW failed");
            copyMs.push_back(clock.Milliseconds());
        }
    }
    Check(ReadFileBytes(program.PagePath()) == expected, "the last page's bytes differ");
    for (int round = 0; round < runs; ++round) {
        std::printf("sample page round=%d create_test_page_ms=%.2f copy_file_ms=%.2f\n", round + 1,
                    pageMs[round], copyMs[round]);
    }
    std::printf(
        "page create_test_page_ms=%.2f copy_file_ms=%.2f bytes=%zu runs=%d "
        "set_editor_text_ms=%.0f\n",
        Median(pageMs), Median(copyMs), expected.size(), runs, setTextMs);

    // The steps of a page one by one, to see where the time goes.
    std::vector<double> readMs, pageTextMs, writeMs;
    for (int round = 0; round < runs; ++round) {
        Stopwatch clock;
        const std::string held = program.form.Memo1.AnsiText();
        readMs.push_back(clock.Milliseconds());
        clock = Stopwatch();
        const std::string page = PageTextForEditor(ui::ToAnsi(program.ImagePath()), held);
        pageTextMs.push_back(clock.Milliseconds());
        clock = Stopwatch();
        Check(ui::WriteWholeFile(copy, page), "cannot write the page's bytes");
        writeMs.push_back(clock.Milliseconds());
    }
    std::printf("steps memo_read_ms=%.2f page_text_ms=%.2f write_ms=%.2f\n", Median(readMs),
                Median(pageTextMs), Median(writeMs));
    return 0;
}

std::size_t PeakWorkingSetKib() {
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    Check(GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory) &&
              memory.PeakWorkingSetSize > 0,
          "no memory counters");
    return memory.PeakWorkingSetSize / 1024;
}

int Memory() {
    Program program;
    program.CreatePage();
    Check(ReadFileBytes(program.PagePath()) ==
              ExpectedPage(ui::ToAnsi(program.ImagePath()), DefaultEditorText()),
          "the default page's bytes are not as expected");
    const std::size_t defaultPeak = PeakWorkingSetKib();

    std::size_t pageSize = ExpectedPage(ui::ToAnsi(program.ImagePath()), "").size();
    {
        // Dropped before the page is made: the program would not hold a copy.
        const std::string text = MakeEditorText(kTenMegabytes, EditorTextShape::kHtmlLines);
        program.SetEditorText(text);
        pageSize += text.size();
    }
    const std::size_t editorPeak = PeakWorkingSetKib();
    program.CreatePage();
    const std::size_t largePeak = PeakWorkingSetKib();
    Check(ReadFileBytes(program.PagePath()).size() == pageSize, "the large page's size differs");
    std::printf("memory default_page_kib=%zu ten_mb_editor_kib=%zu ten_mb_page_kib=%zu\n",
                defaultPeak, editorPeak, largePeak);
    return 0;
}

}  // namespace
}  // namespace tintframe::performance

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const int runs = argc > 2 ? std::atoi(argv[2]) : 0;
    try {
        if (mode == "time" && runs > 0) return tintframe::performance::Time(runs);
        if (mode == "memory") return tintframe::performance::Memory();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "page_timer: %s\n", error.what());
        return 1;
    }
    std::fprintf(stderr, "usage: page_timer time RUNS | page_timer memory\n");
    return 2;
}
