// Measuring again on a thread of its own: only the newest layout's rows
// are given, a cancelled measurement gives none, and the measurer can go
// while it measures.
#include "legibility/measure/laid_out_measurer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "text/ansi_encoder.h"
#include "text/code_page.h"

namespace tintframe {
namespace {

// A large dark image and fifty white texts over it.
LaidOutMeasurer::Job JobWith(double top) {
    LaidOutMeasurer::Job job;
    std::string editor;
    for (int i = 0; i < 50; ++i)
        editor += "<p style=\"color: #FFF\">t" + std::to_string(i) + "</p>";
    job.page =
        ReadPageColours(editor, ShiftJisCodePage(), SystemAnsiEncoder(), {}, TextPlaces::kRecord);
    auto image = std::make_shared<DecodedImage>();
    image->width = 2000;
    image->height = 2000;
    image->bgra.assign(image->width * image->height * 4, 0);
    for (std::size_t i = 3; i < image->bgra.size(); i += 4) image->bgra[i] = 255;
    job.whole = std::make_shared<LuminanceHistogram>(
        LuminanceHistogram::FromBgra(image->bgra, image->width, image->height, image->width * 4));
    job.image = image;
    auto layout = std::make_shared<PageLayout>();
    layout->viewportWidth = layout->documentWidth = 2000;
    layout->viewportHeight = layout->documentHeight = 2000;
    CanvasBackground canvas;
    canvas.imageWidth = canvas.imageHeight = 2000;
    canvas.area = {0, 0, 2000, 2000};
    layout->background = canvas;
    // Fifty lines of 2000 x 20 from `top`: a million pixels.
    double y = top;
    for (const PlacedText& placed : job.page.placed) {
        layout->texts.push_back(
            {placed.node, std::string(placed.Check()), {}, false, false, {}, {{0, y, 2000, 20}}});
        y += 20;
    }
    job.layout = layout;
    return job;
}

class Tickets {
public:
    void Ready(std::uint64_t ticket) {
        const std::lock_guard lock(mutex_);
        ready_.push_back(ticket);
        wake_.notify_all();
    }
    bool WaitFor(std::size_t count) {
        std::unique_lock lock(mutex_);
        return wake_.wait_for(lock, std::chrono::seconds(20),
                              [&] { return ready_.size() >= count; });
    }
    std::vector<std::uint64_t> Ready() {
        const std::lock_guard lock(mutex_);
        return ready_;
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::uint64_t> ready_;
};

TEST(LaidOutMeasurerTest, OnlyTheNewestLayoutsRowsAreGiven) {
    Tickets tickets;
    LaidOutMeasurer measurer([&](std::uint64_t t) { tickets.Ready(t); });
    LaidOutMeasurer::Job older = JobWith(0);
    LaidOutMeasurer::Job newer = JobWith(500);
    const std::uint64_t first = measurer.Start(std::move(older));
    const std::uint64_t second = measurer.Start(std::move(newer));
    ASSERT_TRUE(tickets.WaitFor(1));
    EXPECT_EQ(tickets.Ready(), std::vector<std::uint64_t>{second});
    EXPECT_FALSE(measurer.Take(first));
    const std::optional<LaidOutRows> rows = measurer.Take(second);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->rows.size(), 1u);
    EXPECT_EQ(rows->rows[0].pixelCount, 2000u * 1000u);
    EXPECT_EQ(rows->rows[0].verdict, Verdict::kReadable);
    // Taken once only.
    EXPECT_FALSE(measurer.Take(second));
}

TEST(LaidOutMeasurerTest, ACancelledMeasurementGivesNothingAndTheMeasurerMayGoMidway) {
    Tickets tickets;
    {
        LaidOutMeasurer measurer([&](std::uint64_t t) { tickets.Ready(t); });
        const std::uint64_t ticket = measurer.Start(JobWith(0));
        measurer.Cancel();
        EXPECT_FALSE(measurer.Take(ticket));
        // A later one is measured as usual.
        const std::uint64_t later = measurer.Start(JobWith(0));
        ASSERT_TRUE(tickets.WaitFor(1));
        EXPECT_TRUE(measurer.Take(later));
        measurer.Start(JobWith(0));
    }
    // Gone while measuring: it stopped and nothing more came.
    for (const std::uint64_t ticket : tickets.Ready()) EXPECT_NE(ticket, 1u);
}

}  // namespace
}  // namespace tintframe
