// Measures ライブ表示 in the real main window, in a fresh program folder with
// LiveView=1, the default body in the editor and a 64 x 64 tile dropped: a
// desktop that records instead of launching a browser prints the address as
// "open ADDRESS", for the browser beside it (live_reload.mjs) to open. Then,
// once the page has reported its first load, in rounds taking turns:
//   typing  a character put in or taken out of the editor; from the end of the
//           pause (the live view's timer) to the reloaded page's load event
//   f5      作り直す; from the command to the reloaded page's load event
//   reload  "reload" printed: the browser reloads the page itself with a bare
//           location.reload(); the page's own load event time (from the start
//           of its navigation), the yardstick of both
// The load's moment is the server's: its report's arrival less its age, which
// counts the report's own trip against us; and, free of it, the page's wall
// clock time of the load against the program's wall clock at the start.
// Meanwhile, from the end of the pause, the command or the bare reload to the
// load, another thread sends the window a message every 2 ms and times its
// answer. Prints "sample live ..." lines for each round and a "live ..."
// line of medians, then copies the page and its image to OUT_FOLDER, for the
// same measurement of another server. Exits non-zero when a measurement
// cannot be made.
// usage: live_timer RUNS OUT_FOLDER
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "drop_files.h"
#include "main_window/frm_main.h"
#include "recording_desktop.h"
#include "temp_folder.h"
#include "test_images.h"
#include "test_page/default_body.h"
#include "timing.h"
#include "ui/application.h"
#include "ui/files.h"
#include "ui/wide_text.h"

namespace tintframe::performance {
namespace {

using Clock = std::chrono::steady_clock;

void Check(bool condition, const std::string& what) {
    if (!condition) throw std::runtime_error(what);
}

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// The wall clock, as the page's timeOrigin counts it: milliseconds since 1970.
double EpochMilliseconds() {
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    const ULONGLONG ticks = (ULONGLONG{now.dwHighDateTime} << 32) | now.dwLowDateTime;
    return static_cast<double>(ticks - 116444736000000000ULL) / 10000.0;
}

// A program folder holding the settings, made before the window reads them.
class LiveFolder : public testing::TempFolder {
public:
    LiveFolder() : TempFolder(L"tintframe live") {
        Check(
            ui::WriteWholeFile(Path() + L"tintframe.ini",
                               std::string_view("[Settings]\r\nRerativePath=1\r\nLiveView=1\r\n")),
            "cannot write the settings");
    }
};

// Times the window's answers to a message sent from another thread, while
// watching.
class AnswerProbe {
public:
    explicit AnswerProbe(HWND window)
        : thread_([this, window] {
              while (!stop_) {
                  if (watching_) {
                      const Clock::time_point sent = Clock::now();
                      DWORD_PTR result = 0;
                      SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
                      const double took = Milliseconds(Clock::now() - sent);
                      double held = longest_;
                      while (took > held && !longest_.compare_exchange_weak(held, took)) {
                      }
                  }
                  Sleep(2);
              }
          }) {}
    ~AnswerProbe() {
        stop_ = true;
        thread_.join();
    }
    void Watch() {
        longest_ = 0;
        watching_ = true;
    }
    // The longest answer since Watch.
    double Longest() {
        watching_ = false;
        return longest_;
    }

private:
    std::atomic<bool> stop_{false};
    std::atomic<bool> watching_{false};
    std::atomic<double> longest_{0};
    std::thread thread_;
};

class Program {
public:
    Program() : desktop(folder.Path() + L"tintframe.exe"), form(app, desktop) {
        form.Show();
        app.ProcessMessages();
        Check(form.LiveViewItem.Checked(), "ライブ表示 is not on");
        form.Memo1.SetAnsiText(DefaultEditorText());
        testing::Picture tile{64, 64, {}};
        const testing::Pixel quadrants[] = {
            {0xE0, 0x40, 0x10}, {0x10, 0xA0, 0x40}, {0x20, 0x50, 0xD0}, {0xD0, 0xC0, 0x20}};
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) tile.pixels.push_back(quadrants[(y / 32) * 2 + x / 32]);
        }
        Check(ui::WriteWholeFile(ImagePath(), testing::BmpFile(tile, false)),
              "cannot write the image");
        // The tick of the pause: the end of the pause in the typing.
        const std::function<void()> timer = form.LiveTimer.OnTimer;
        form.LiveTimer.OnTimer = [this, timer] {
            pauseEnded = Clock::now();
            pauseEndedEpoch = EpochMilliseconds();
            if (onPause) onPause();
            timer();
            pauseHandled = Clock::now();
        };
    }
    std::wstring ImagePath() const { return folder.Path() + L"tile.bmp"; }
    const live::Server& Server() const {
        Check(form.LiveServer() != nullptr, "the live view's server is not running");
        return *form.LiveServer();
    }

    // Handles the window's messages, and the probe's, until `done` or the
    // seconds are up.
    void HandleMessagesUntil(const std::function<bool()>& done, const char* what) {
        const Clock::time_point end = Clock::now() + std::chrono::seconds(30);
        while (!done()) {
            Check(Clock::now() < end, std::string("no ") + what + " in 30 s");
            MsgWaitForMultipleObjectsEx(0, nullptr, 1, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            app.ProcessMessages();
        }
    }
    // Waits for the load report of `version`; its moment and its own time.
    live::ReceivedLoad LoadOf(std::uint64_t version, std::uint64_t reportsBefore) {
        HandleMessagesUntil(
            [&] {
                return Server().LoadReports() > reportsBefore && Server().LastLoad() &&
                       Server().LastLoad()->report.version >= version;
            },
            "load report");
        const live::ReceivedLoad load = *Server().LastLoad();
        Check(load.report.version == version, "a load of another version was reported");
        return load;
    }

    ui::Application app;
    LiveFolder folder;
    testing::RecordingDesktop desktop;
    TForm1 form;
    Clock::time_point pauseEnded;
    Clock::time_point pauseHandled;
    double pauseEndedEpoch = 0;
    std::function<void()> onPause;
};

struct Round {
    double typingMs = 0, typingLoadMs = 0, typingAnswerMs = 0, typingHeldMs = 0, typingWallMs = 0;
    double f5Ms = 0, f5LoadMs = 0, f5AnswerMs = 0, f5HeldMs = 0, f5WallMs = 0;
    double reloadMs = 0, reloadAnswerMs = 0;
};

int Run(int runs, const std::wstring& outFolder) {
    Program program;
    SendMessageW(program.form.Handle(), WM_DROPFILES,
                 reinterpret_cast<WPARAM>(testing::MakeDrop({program.ImagePath()})), 0);
    Check(program.desktop.messages.empty(), "the page could not be made");
    Check(program.desktop.launches.size() == 1, "the page was not opened");
    std::printf("open %s\n", ui::ToUtf8(program.desktop.launches[0].file).c_str());
    std::fflush(stdout);
    std::uint64_t version = program.LoadOf(1, 0).report.version;

    AnswerProbe probe(program.form.Handle());
    // A reload of the typing begins where the pause ends: the edit control's
    // own work for the key is not the live view's.
    program.onPause = [&probe] { probe.Watch(); };
    const HWND editor = program.form.Memo1.Handle();
    std::vector<Round> rounds;
    for (int round = 0; round <= runs; ++round) {
        Round r;
        for (int turn = 0; turn < 3; ++turn) {
            // The reloaded page's event stream is open before anything asks it to reload.
            program.HandleMessagesUntil([&] { return program.Server().Connected(); },
                                        "event stream");
            const std::uint64_t reports = program.Server().LoadReports();
            const int kind = (round + turn) % 3;
            if (kind != 0) probe.Watch();
            switch (kind) {
                case 0: {
                    // A space put in at the end, then taken out again: the
                    // page keeps its size.
                    const int length = GetWindowTextLengthW(editor);
                    const bool add = round % 2 == 0;
                    SendMessageW(editor, EM_SETSEL, static_cast<WPARAM>(add ? length : length - 1),
                                 length);
                    SendMessageW(editor, EM_REPLACESEL, TRUE,
                                 reinterpret_cast<LPARAM>(add ? L" " : L""));
                    const live::ReceivedLoad load = program.LoadOf(++version, reports);
                    r.typingMs = Milliseconds(load.loadedAt - program.pauseEnded);
                    r.typingHeldMs = Milliseconds(program.pauseHandled - program.pauseEnded);
                    Check(load.report.atEpochMs.has_value(), "the page gave no wall clock time");
                    r.typingWallMs = *load.report.atEpochMs - program.pauseEndedEpoch;
                    r.typingLoadMs = load.report.loadMs;
                    r.typingAnswerMs = probe.Longest();
                    break;
                }
                case 1: {
                    const Clock::time_point start = Clock::now();
                    const double startEpoch = EpochMilliseconds();
                    SendMessageW(program.form.Handle(), WM_COMMAND,
                                 MAKEWPARAM(program.form.N9.Id(), 0), 0);
                    r.f5HeldMs = Milliseconds(Clock::now() - start);
                    const live::ReceivedLoad load = program.LoadOf(++version, reports);
                    r.f5Ms = Milliseconds(load.loadedAt - start);
                    Check(load.report.atEpochMs.has_value(), "the page gave no wall clock time");
                    r.f5WallMs = *load.report.atEpochMs - startEpoch;
                    r.f5LoadMs = load.report.loadMs;
                    r.f5AnswerMs = probe.Longest();
                    break;
                }
                default: {
                    std::printf("reload\n");
                    std::fflush(stdout);
                    const live::ReceivedLoad load = program.LoadOf(version, reports);
                    r.reloadMs = load.report.loadMs;
                    r.reloadAnswerMs = probe.Longest();
                    break;
                }
            }
        }
        Check(program.desktop.launches.size() == 1, "the browser was sent to the page again");
        // The first round warms the caches of all three.
        if (round == 0) continue;
        rounds.push_back(r);
        std::printf(
            "sample live round=%d typing_to_load_ms=%.2f typing_page_load_ms=%.2f "
            "f5_to_load_ms=%.2f f5_page_load_ms=%.2f reload_page_load_ms=%.2f "
            "typing_answer_ms=%.2f f5_answer_ms=%.2f reload_answer_ms=%.2f typing_held_ms=%.2f "
            "f5_held_ms=%.2f typing_wall_ms=%.2f f5_wall_ms=%.2f\n",
            round, r.typingMs, r.typingLoadMs, r.f5Ms, r.f5LoadMs, r.reloadMs, r.typingAnswerMs,
            r.f5AnswerMs, r.reloadAnswerMs, r.typingHeldMs, r.f5HeldMs, r.typingWallMs, r.f5WallMs);
    }
    const auto median = [&](double Round::*field) {
        std::vector<double> values;
        for (const Round& r : rounds) values.push_back(r.*field);
        return Median(values);
    };
    const auto pairedMedian = [&](double Round::*field) {
        std::vector<double> ratios;
        for (const Round& r : rounds) ratios.push_back(r.*field / r.reloadMs);
        return Median(ratios);
    };
    double longestAnswer = 0;
    for (const Round& r : rounds) {
        for (const double ms : {r.typingAnswerMs, r.f5AnswerMs, r.reloadAnswerMs}) {
            longestAnswer = ms > longestAnswer ? ms : longestAnswer;
        }
    }
    const std::string page = testing::ReadFileBytes(program.folder.Path() + L"test.htm");
    std::printf(
        "live typing_to_load_ms=%.2f f5_to_load_ms=%.2f reload_page_load_ms=%.2f "
        "typing_paired=%.3f f5_paired=%.3f typing_page_load_ms=%.2f f5_page_load_ms=%.2f "
        "answer_median_ms=%.2f answer_max_ms=%.2f typing_wall_ms=%.2f f5_wall_ms=%.2f "
        "typing_wall_paired=%.3f f5_wall_paired=%.3f bytes=%zu runs=%d\n",
        median(&Round::typingMs), median(&Round::f5Ms), median(&Round::reloadMs),
        pairedMedian(&Round::typingMs), pairedMedian(&Round::f5Ms), median(&Round::typingLoadMs),
        median(&Round::f5LoadMs), median(&Round::typingAnswerMs), longestAnswer,
        median(&Round::typingWallMs), median(&Round::f5WallMs), pairedMedian(&Round::typingWallMs),
        pairedMedian(&Round::f5WallMs), page.size(), runs);

    // The page as written, for another server to serve.
    Check(CopyFileW((program.folder.Path() + L"test.htm").c_str(),
                    (outFolder + L"\\test.htm").c_str(), FALSE) &&
              CopyFileW(program.ImagePath().c_str(), (outFolder + L"\\tile.bmp").c_str(), FALSE),
          "cannot copy the page to " + ui::ToUtf8(outFolder));
    return 0;
}

}  // namespace
}  // namespace tintframe::performance

int wmain(int argc, wchar_t** argv) {
    if (argc != 3 || std::wcstol(argv[1], nullptr, 10) < 1) {
        std::fprintf(stderr, "usage: live_timer RUNS OUT_FOLDER\n");
        return 2;
    }
    try {
        return tintframe::performance::Run(static_cast<int>(std::wcstol(argv[1], nullptr, 10)),
                                           argv[2]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "live_timer: %s\n", error.what());
        return 1;
    }
}
