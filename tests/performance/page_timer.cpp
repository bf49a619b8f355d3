// Measures the real main window, with a desktop that records instead of
// launching a browser, in a fresh program folder:
//   page_timer time RUNS   CreateTestPage with 1, 4 and 10 MiB in the editor,
//                          against CopyFileW of a file of the page's size and
//                          against reading it into memory and writing it out;
//                          a drop with the default body to the launch call,
//                          against writing the page's bytes; rounds take turns
//   page_timer memory      peak working set, as Wine reports it, with the
//                          default page written, then with ten megabytes put
//                          into the editor, then with a page of them written
// Prints "sample ..." lines for each round, "page ..." and "drop ..." lines
// of medians and a "steps ..." line of the page's parts, or a "memory ..." line;
// checks the page's bytes, and exits non-zero when a measurement cannot be made.
#include <windows.h>
// After windows.h, which they need.
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "drop_files.h"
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
    // Puts `text` into the editor as a buffer the control takes over whole.
    void LendEditorText(const std::string& text) {
        const HWND edit = form.Memo1.Handle();
        const int size = static_cast<int>(text.size());
        const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
        const HLOCAL buffer =
            LocalAlloc(LMEM_MOVEABLE, (static_cast<std::size_t>(length) + 1) * sizeof(wchar_t));
        Check(buffer != nullptr, "no memory for the editor's text");
        auto* wide = static_cast<wchar_t*>(LocalLock(buffer));
        MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide, length);
        wide[length] = L'\0';
        LocalUnlock(buffer);
        const auto previous = reinterpret_cast<HLOCAL>(SendMessageW(edit, EM_GETHANDLE, 0, 0));
        SendMessageW(edit, EM_SETHANDLE, reinterpret_cast<WPARAM>(buffer), 0);
        if (previous && previous != buffer) LocalFree(previous);
        Check(GetWindowTextLengthW(edit) == length, "the editor did not take the text");
    }
    // Drops `image` on the window, as the shell does.
    void Drop(const std::wstring& image) {
        SendMessageW(form.Handle(), WM_DROPFILES,
                     reinterpret_cast<WPARAM>(testing::MakeDrop({image})), 0);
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

// With `flush`, the bytes are on the disk before it returns, as the program
// makes sure of a page before it takes the old one's place.
void WriteBytes(const std::wstring& target, std::string_view bytes, bool flush = false) {
    ui::FileHandle file(CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    Check(file.Valid(), "cannot create the yardstick's file");
    DWORD written = 0;
    Check(
        WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
            written == bytes.size(),
        "cannot write the yardstick's file");
    if (flush) Check(FlushFileBuffers(file.Get()), "cannot flush the yardstick's file");
    Check(file.Release(), "cannot close the yardstick's file");
}

// The honest yardstick for a page: a file of the page's size read into a
// buffer of ours and written out with WriteFile, as the program must do
// with the editor's text. (CopyFileW copies inside the system and never
// touches the program's memory.)
// Its buffer is kept from round to round, as the program keeps its own.
void ReadAndWrite(const std::wstring& source, const std::wstring& target,
                  std::vector<char>& buffer) {
    const ui::FileHandle file(CreateFileW(source.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    Check(file.Valid(), "cannot open the yardstick's source");
    LARGE_INTEGER size{};
    Check(GetFileSizeEx(file.Get(), &size), "cannot size the yardstick's source");
    buffer.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    Check(ReadFile(file.Get(), buffer.data(), static_cast<DWORD>(size.QuadPart), &read, nullptr) &&
              read == size.QuadPart,
          "cannot read the yardstick's source");
    WriteBytes(target, std::string_view(buffer.data(), read));
}

// Pages of 1, 4 and 10 MiB against both yardsticks, rounds taking turns; the
// cost per MiB shows whether the growth is linear.
void TimeSizes(Program& program, int runs) {
    const std::wstring source = program.folder.Path() + L"copy source.htm";
    const std::wstring copy = program.folder.Path() + L"copy.htm";
    for (const std::size_t mib : {1, 4, 10}) {
        const std::string text = MakeEditorText(mib << 20, EditorTextShape::kHtmlLines);
        program.SetEditorText(text);
        program.CreatePage();
        const std::string expected = ExpectedPage(ui::ToAnsi(program.ImagePath()), text);
        Check(ReadFileBytes(program.PagePath()) == expected,
              "the page's bytes are not as expected");
        Check(CopyFileW(program.PagePath().c_str(), source.c_str(), FALSE), "cannot copy the page");

        std::vector<double> pageMs, copyMs, readWriteMs;
        std::vector<char> buffer;
        for (int round = 0; round < runs; ++round) {
            // Each round in another order, so no kind always follows another.
            for (int turn = 0; turn < 3; ++turn) {
                const Stopwatch clock;
                switch ((round + turn) % 3) {
                    case 0:
                        program.CreatePage();
                        pageMs.push_back(clock.Milliseconds());
                        break;
                    case 1:
                        Check(CopyFileW(source.c_str(), copy.c_str(), FALSE), "CopyFileW failed");
                        copyMs.push_back(clock.Milliseconds());
                        break;
                    default:
                        ReadAndWrite(source, copy, buffer);
                        readWriteMs.push_back(clock.Milliseconds());
                        break;
                }
            }
        }
        Check(ReadFileBytes(program.PagePath()) == expected, "the last page's bytes differ");
        for (int round = 0; round < runs; ++round) {
            std::printf(
                "sample page size_mib=%zu round=%d create_test_page_ms=%.2f copy_file_ms=%.2f "
                "read_write_ms=%.2f\n",
                mib, round + 1, pageMs[round], copyMs[round], readWriteMs[round]);
        }
        std::printf(
            "page size_mib=%zu create_test_page_ms=%.2f copy_file_ms=%.2f read_write_ms=%.2f "
            "bytes=%zu runs=%d per_mib_ms=%.2f\n",
            mib, Median(pageMs), Median(copyMs), Median(readWriteMs), expected.size(), runs,
            Median(pageMs) / static_cast<double>(mib));
    }
}

// What a user feels: from the drop to the browser's launch call, with the
// default body, against writing the page's bytes with WriteFile.
void TimeDrop(Program& program, int runs) {
    program.SetEditorText(DefaultEditorText());
    const std::wstring image = program.ImagePath();
    CreateDirectoryW((program.folder.Path() + L"img").c_str(), nullptr);
    WriteBytes(image, "GIF89a");
    const std::string expected = ExpectedPage(ui::ToAnsi(image), DefaultEditorText());
    const std::wstring plain = program.folder.Path() + L"plain.htm";
    std::vector<double> dropMs, writeMs, durableMs;
    for (int round = 0; round < runs + 1; ++round) {
        const std::size_t launches = program.desktop.launches.size();
        Stopwatch clock;
        program.Drop(image);
        const double drop = clock.Milliseconds();
        Check(program.desktop.launches.size() == launches + 1, "the dropped page was not opened");
        clock = Stopwatch();
        WriteBytes(plain, expected);
        const double write = clock.Milliseconds();
        clock = Stopwatch();
        WriteBytes(plain, expected, true);
        const double durable = clock.Milliseconds();
        // The first round warms the caches of both.
        if (round == 0) continue;
        dropMs.push_back(drop);
        writeMs.push_back(write);
        durableMs.push_back(durable);
        std::printf(
            "sample drop round=%d drop_to_launch_ms=%.3f write_file_ms=%.3f "
            "write_flush_ms=%.3f\n",
            round, drop, write, durable);
    }
    Check(ReadFileBytes(program.PagePath()) == expected, "the dropped page's bytes differ");
    std::printf(
        "drop drop_to_launch_ms=%.3f write_file_ms=%.3f write_flush_ms=%.3f bytes=%zu runs=%d\n",
        Median(dropMs), Median(writeMs), Median(durableMs), expected.size(), runs);
}

// The steps of a 10 MiB page one by one, to see where the time goes.
void TimeSteps(Program& program, int runs) {
    const std::string text = MakeEditorText(kTenMegabytes, EditorTextShape::kHtmlLines);
    const Stopwatch setting;
    program.SetEditorText(text);
    const double setTextMs = setting.Milliseconds();
    const std::wstring copy = program.folder.Path() + L"steps.htm";
    const std::string reference = ui::ToAnsi(program.ImagePath());
    std::vector<double> readMs, piecesMs, writeMs;
    for (int round = 0; round < runs; ++round) {
        Stopwatch clock;
        const std::string_view held = program.form.Memo1.ReadAnsiText();
        readMs.push_back(clock.Milliseconds());
        clock = Stopwatch();
        const PagePieces page = PageFor(reference, held);
        piecesMs.push_back(clock.Milliseconds());
        clock = Stopwatch();
        Check(ui::WriteWholeFile(copy, page.Views()), "cannot write the page's bytes");
        writeMs.push_back(clock.Milliseconds());
    }
    std::printf(
        "steps memo_read_ms=%.2f page_pieces_ms=%.2f write_ms=%.2f set_editor_text_ms=%.0f\n",
        Median(readMs), Median(piecesMs), Median(writeMs), setTextMs);
}

int Time(int runs) {
    Program program;
    TimeSizes(program, runs);
    TimeDrop(program, runs);
    TimeSteps(program, runs);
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

std::string MemoryOfThePages() {
    Program program;
    program.CreatePage();
    Check(ReadFileBytes(program.PagePath()) ==
              ExpectedPage(ui::ToAnsi(program.ImagePath()), DefaultEditorText()),
          "the default page's bytes are not as expected");
    const std::size_t defaultPeak = PeakWorkingSetKib();

    std::size_t pageSize = ExpectedPage(ui::ToAnsi(program.ImagePath()), "").size();
    {
        // Handed to the edit control in a buffer of its own, so no copy of
        // ours (nor the control's growing) raises the peak before the page
        // does; the ANSI text is dropped before the page is made.
        const std::string text = MakeEditorText(kTenMegabytes, EditorTextShape::kHtmlLines);
        program.LendEditorText(text);
        pageSize += text.size();
    }
    const std::size_t editorPeak = PeakWorkingSetKib();
    program.CreatePage();
    const std::size_t largePeak = PeakWorkingSetKib();
    Check(ReadFileBytes(program.PagePath()).size() == pageSize, "the large page's size differs");
    char line[160];
    std::snprintf(line, sizeof line,
                  "memory default_page_kib=%zu ten_mb_editor_kib=%zu ten_mb_page_kib=%zu",
                  defaultPeak, editorPeak, largePeak);
    return line;
}

int Memory() {
    const std::string pages = MemoryOfThePages();
    // The window gone, too: the peak of the whole run, to set beside the
    // Linux process's high-water mark.
    std::printf("%s exit_kib=%zu\n", pages.c_str(), PeakWorkingSetKib());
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
