// The page read aside from the window: only the newest text's result is
// ever given, a superseded or cancelled one never, and the reader's end
// leaves no thread behind.
#include "report/page_reader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "text/ansi_encoder.h"
#include "text/code_page.h"

namespace tintframe {
namespace {

using namespace std::chrono_literals;

// What the reader's thread tells: the texts it read, in order, and the
// generations it said were ready. Reads wait at a gate the test opens.
class Recorder {
public:
    PageReader::Read Reader() {
        return [this](std::string_view html) {
            std::unique_lock lock(mutex_);
            read_.emplace_back(html);
            changed_.notify_all();
            changed_.wait(lock, [this] { return open_; });
            if (html == "throw") throw std::bad_alloc();
            PageColours page;
            page.runs.emplace_back().sample = html;
            return page;
        };
    }
    PageReader::Ready Teller() {
        return [this](std::uint64_t generation) {
            const std::lock_guard lock(mutex_);
            ready_.push_back(generation);
            changed_.notify_all();
        };
    }
    void Open() {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Waits (at most 10 s) until `count` texts have been read or begun.
    bool WaitForReads(std::size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return read_.size() >= count; });
    }
    bool WaitForReady(std::size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return ready_.size() >= count; });
    }
    std::vector<std::string> Read() {
        const std::lock_guard lock(mutex_);
        return read_;
    }
    std::vector<std::uint64_t> Ready() {
        const std::lock_guard lock(mutex_);
        return ready_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    std::vector<std::string> read_;
    std::vector<std::uint64_t> ready_;
};

std::string SampleOf(const PageReader::Result& result) {
    return result.page.runs.empty() ? "<none>" : result.page.runs.front().sample;
}

TEST(PageReaderTest, GivesTheResultOfTheNewestTextOnlyAndReadsNoneBetween) {
    Recorder recorder;
    PageReader reader(recorder.Reader(), recorder.Teller());
    EXPECT_FALSE(reader.Pending());
    const std::uint64_t first = reader.Start("first");
    ASSERT_TRUE(recorder.WaitForReads(1));
    // Asked for while the first is read: the second is never read at all.
    const std::uint64_t second = reader.Start("second");
    const std::uint64_t third = reader.Start("third");
    EXPECT_TRUE(reader.Pending());
    recorder.Open();
    ASSERT_TRUE(recorder.WaitForReady(1));
    EXPECT_EQ(recorder.Ready(), std::vector<std::uint64_t>{third});
    EXPECT_EQ(recorder.Read(), (std::vector<std::string>{"first", "third"}));

    EXPECT_FALSE(reader.Take(first));
    EXPECT_FALSE(reader.Take(second));
    const std::optional<PageReader::Result> result = reader.Take(third);
    ASSERT_TRUE(result);
    EXPECT_EQ(SampleOf(*result), "third");
    EXPECT_TRUE(result->errorUtf8.empty());
    EXPECT_FALSE(reader.Pending());
    EXPECT_FALSE(reader.Take(third)) << "taken once";
}

TEST(PageReaderTest, AResultNotYetTakenIsDroppedByANewerRead) {
    Recorder recorder;
    recorder.Open();
    PageReader reader(recorder.Reader(), recorder.Teller());
    const std::uint64_t old = reader.Start("old");
    ASSERT_TRUE(recorder.WaitForReady(1));
    const std::uint64_t now = reader.Start("new");
    EXPECT_FALSE(reader.Take(old)) << "ready, but superseded before it was taken";
    ASSERT_TRUE(recorder.WaitForReady(2));
    const std::optional<PageReader::Result> result = reader.Take(now);
    ASSERT_TRUE(result);
    EXPECT_EQ(SampleOf(*result), "new");
}

TEST(PageReaderTest, ACancelledReadIsNeverGiven) {
    Recorder recorder;
    PageReader reader(recorder.Reader(), recorder.Teller());
    const std::uint64_t cancelled = reader.Start("cancelled");
    ASSERT_TRUE(recorder.WaitForReads(1));
    reader.Cancel();
    EXPECT_FALSE(reader.Pending());
    recorder.Open();
    // A read after it shows the thread has gone past the cancelled one.
    const std::uint64_t next = reader.Start("next");
    ASSERT_TRUE(recorder.WaitForReady(1));
    EXPECT_EQ(recorder.Ready(), std::vector<std::uint64_t>{next});
    EXPECT_FALSE(reader.Take(cancelled));
    EXPECT_TRUE(reader.Take(next));
}

TEST(PageReaderTest, ItsEndWaitsForAReadUnderWayAndGivesNothing) {
    Recorder recorder;
    {
        // Ends after the reader: the gate opens while the reader is ending.
        std::optional<std::jthread> opener;
        PageReader reader(recorder.Reader(), recorder.Teller());
        reader.Start("under way");
        ASSERT_TRUE(recorder.WaitForReads(1));
        opener.emplace([&] {
            std::this_thread::sleep_for(20ms);
            recorder.Open();
        });
    }
    EXPECT_TRUE(recorder.Ready().empty());
}

TEST(PageReaderTest, SaysWhyATextCouldNotBeRead) {
    Recorder recorder;
    recorder.Open();
    PageReader reader(recorder.Reader(), recorder.Teller());
    const std::uint64_t generation = reader.Start("throw");
    ASSERT_TRUE(recorder.WaitForReady(1));
    const std::optional<PageReader::Result> result = reader.Take(generation);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->page.runs.empty());
    EXPECT_EQ(result->errorUtf8, "メモリが足りないため、HTMLの文字の色を読めません。");
}

TEST(PageReaderTest, ReadsTheEditorsHtmlAsThePageDoes) {
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<std::uint64_t> ready;
    PageReader reader(
        [](std::string_view html) {
            return ReadPageColours(html, ShiftJisCodePage(), SystemAnsiEncoder());
        },
        [&](std::uint64_t generation) {
            const std::lock_guard lock(mutex);
            ready = generation;
            changed.notify_all();
        });
    const std::uint64_t generation =
        reader.Start("<BODY BGCOLOR=navy><FONT COLOR=red>red</FONT></BODY>");
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, 10s, [&] { return ready.has_value(); }));
    }
    const std::optional<PageReader::Result> result = reader.Take(generation);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->page.runs.size(), 1u);
    EXPECT_EQ(result->page.runs[0].colour, (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(result->page.runs[0].sample, "red");
    EXPECT_EQ(result->page.pageBackground, (Rgb{0, 0, 128}));
}

}  // namespace
}  // namespace tintframe
