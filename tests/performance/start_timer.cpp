// Times how long programs take from being started to showing their window:
//   start_timer RUNS PROGRAM...
// Each run copies each program into a fresh folder of its own (so it starts
// as on its first run, and writes whatever it writes there, not beside the
// build), starts it, polls every millisecond for a visible top-level window
// of the new process, waits until that window answers a message, reads the
// process's peak working set, closes the window and waits for the process to
// end. The programs take turns, and an unrecorded first run of each warms the
// file cache. Prints one line per program:
//   startup NAME shown_ms=M ready_ms=M peak_working_set_kib=N runs=RUNS
// and exits non-zero if any program fails to start, show or end.
#include <windows.h>
// After windows.h, which they need.
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "temp_folder.h"
#include "timing.h"
#include "ui/unique_handle.h"
#include "ui/wide_text.h"

namespace tintframe::performance {
namespace {

// Process and thread handles, whose empty value is null.
struct KernelHandleTraits {
    static HANDLE Empty() { return nullptr; }
    static bool Release(HANDLE handle) { return CloseHandle(handle) != FALSE; }
};
using KernelHandle = ui::UniqueHandle<KernelHandleTraits>;

struct Sample {
    double shownMs = 0;
    double readyMs = 0;
    double peakWorkingSetKib = 0;
};

struct Search {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK FindShownWindow(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId != search->processId || !IsWindowVisible(window) || GetWindow(window, GW_OWNER)) {
        return TRUE;
    }
    search->found = window;
    return FALSE;
}

Sample StartOnce(const std::filesystem::path& program) {
    const testing::TempFolder folder(L"tintframe start");
    const std::filesystem::path folderPath(folder.Path());
    const std::filesystem::path copy = folderPath / program.filename();
    std::filesystem::copy_file(program, copy);

    std::wstring commandLine = L"\"" + copy.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const Stopwatch clock;
    if (!CreateProcessW(copy.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folderPath.c_str(), &startup, &process)) {
        throw std::runtime_error("cannot start " + program.string());
    }
    const KernelHandle processHandle(process.hProcess);
    const KernelHandle threadHandle(process.hThread);

    Search search{process.dwProcessId, nullptr};
    Sample sample;
    while (!search.found) {
        EnumWindows(FindShownWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found) break;
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) {
            throw std::runtime_error(program.string() + " ended without showing a window");
        }
        if (clock.Milliseconds() > 60000) {
            TerminateProcess(process.hProcess, 1);
            throw std::runtime_error(program.string() + " showed no window within a minute");
        }
        Sleep(1);
    }
    sample.shownMs = clock.Milliseconds();
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(search.found, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &answer)) {
        const DWORD error = GetLastError();
        TerminateProcess(process.hProcess, 1);
        throw std::runtime_error(
            program.string() + " does not answer its window's messages (error " +
            std::to_string(error) + " after " + std::to_string(clock.Milliseconds()) + " ms)");
    }
    sample.readyMs = clock.Milliseconds();

    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    if (!GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory) ||
        memory.PeakWorkingSetSize == 0) {
        TerminateProcess(process.hProcess, 1);
        throw std::runtime_error("no memory counters for " + program.string());
    }
    sample.peakWorkingSetKib = static_cast<double>(memory.PeakWorkingSetSize) / 1024.0;

    PostMessageW(search.found, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
        throw std::runtime_error(program.string() + " did not end when its window closed");
    }
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    if (exitCode != 0) {
        throw std::runtime_error(program.string() + " ended with code " + std::to_string(exitCode));
    }
    return sample;
}

int Main(int runs, const std::vector<std::filesystem::path>& programs) {
    std::vector<std::vector<Sample>> samples(programs.size());
    for (int round = 0; round <= runs; ++round) {
        for (std::size_t i = 0; i < programs.size(); ++i) {
            // Every other round in the other order, so neither always goes first.
            const std::size_t which = round % 2 ? programs.size() - 1 - i : i;
            const Sample sample = StartOnce(programs[which]);
            std::printf(
                "sample %ls round=%d shown_ms=%.1f ready_ms=%.1f peak_working_set_kib=%.0f\n",
                programs[which].stem().c_str(), round, sample.shownMs, sample.readyMs,
                sample.peakWorkingSetKib);
            if (round > 0) samples[which].push_back(sample);
        }
    }
    for (std::size_t i = 0; i < programs.size(); ++i) {
        std::vector<double> shown, ready, peak;
        for (const Sample& sample : samples[i]) {
            shown.push_back(sample.shownMs);
            ready.push_back(sample.readyMs);
            peak.push_back(sample.peakWorkingSetKib);
        }
        std::printf("startup %ls shown_ms=%.1f ready_ms=%.1f peak_working_set_kib=%.0f runs=%d\n",
                    programs[i].stem().c_str(), Median(shown), Median(ready), Median(peak), runs);
    }
    return 0;
}

}  // namespace
}  // namespace tintframe::performance

int wmain(int argc, wchar_t** argv) {
    const int runs = argc > 1 ? std::wcstol(argv[1], nullptr, 10) : 0;
    if (argc < 3 || runs < 1) {
        std::fprintf(stderr, "usage: start_timer RUNS PROGRAM...\n");
        return 2;
    }
    try {
        return tintframe::performance::Main(
            runs, std::vector<std::filesystem::path>(argv + 2, argv + argc));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "start_timer: %s\n", error.what());
        return 1;
    }
}
