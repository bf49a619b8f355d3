#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <utility>

#include "legibility/measure/laid_out_rows.h"

namespace tintframe {

// Measures the rows again on a thread of its own each time the browser's
// layout changes, so the window never waits on it. Only the newest
// measurement counts: a new one stops the one under way, whose rows are
// never given.
class LaidOutMeasurer {
public:
    // What one measurement reads; shared, for the window keeps them too.
    struct Job {
        PageColours page;
        std::shared_ptr<const PageLayout> layout;
        std::shared_ptr<const DecodedImage> image;
        std::shared_ptr<const LuminanceHistogram> whole;
        Rgb background{255, 255, 255};
    };
    // Runs on the measurer's thread when the rows of `ticket` can be taken.
    using Ready = std::function<void(std::uint64_t ticket)>;

    explicit LaidOutMeasurer(Ready ready);
    LaidOutMeasurer(const LaidOutMeasurer&) = delete;
    LaidOutMeasurer& operator=(const LaidOutMeasurer&) = delete;
    // Stops the measurement under way and waits for it.
    ~LaidOutMeasurer();

    // Measures `job`, stopping every one before; returns its ticket.
    std::uint64_t Start(Job job);
    // Stops and drops every measurement asked for.
    void Cancel();
    // The rows of `ticket` once ready; nothing for one superseded,
    // cancelled, already taken or not yet done. Rows that could not be made
    // come as none with a refusal.
    std::optional<LaidOutRows> Take(std::uint64_t ticket);

private:
    void Run();

    Ready ready_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool ending_ = false;
    std::uint64_t ticket_ = 0;
    std::optional<Job> waiting_;
    // Stops the measurement under way.
    std::stop_source running_;
    std::optional<std::pair<std::uint64_t, LaidOutRows>> result_;
    std::thread thread_;
};

}  // namespace tintframe
