#include "legibility/measure/laid_out_measurer.h"

#include <exception>

namespace tintframe {

LaidOutMeasurer::LaidOutMeasurer(Ready ready) : ready_(std::move(ready)) {}

LaidOutMeasurer::~LaidOutMeasurer() {
    {
        const std::lock_guard lock(mutex_);
        ++ticket_;
        waiting_.reset();
        ending_ = true;
        running_.request_stop();
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

std::uint64_t LaidOutMeasurer::Start(Job job) {
    std::uint64_t ticket = 0;
    {
        const std::lock_guard lock(mutex_);
        ticket = ++ticket_;
        waiting_ = std::move(job);
        result_.reset();
        running_.request_stop();
    }
    // Made at the first need: without a browser's layout, no thread.
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    wake_.notify_one();
    return ticket;
}

void LaidOutMeasurer::Cancel() {
    const std::lock_guard lock(mutex_);
    ++ticket_;
    waiting_.reset();
    result_.reset();
    running_.request_stop();
}

std::optional<LaidOutRows> LaidOutMeasurer::Take(std::uint64_t ticket) {
    const std::lock_guard lock(mutex_);
    if (!result_ || result_->first != ticket || ticket != ticket_) return std::nullopt;
    std::optional<LaidOutRows> rows(std::move(result_->second));
    result_.reset();
    return rows;
}

void LaidOutMeasurer::Run() {
    for (;;) {
        std::optional<Job> job;
        std::uint64_t ticket = 0;
        std::stop_token stop;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return ending_ || waiting_.has_value(); });
            if (ending_) return;
            job = std::move(waiting_);
            waiting_.reset();
            ticket = ticket_;
            running_ = std::stop_source();
            stop = running_.get_token();
        }
        std::optional<LaidOutRows> rows;
        try {
            rows = MeasureLaidOut(job->page, *job->layout, *job->image, *job->whole,
                                  job->background, stop);
        } catch (const std::exception&) {
            // Out of memory: no rows, and the window keeps the whole image's.
            rows.emplace();
            rows->refusal = "メモリが足りないため、ブラウザの配置で測れませんでした";
        }
        job.reset();
        if (!rows || rows->stopped) continue;
        {
            const std::lock_guard lock(mutex_);
            if (ticket != ticket_) continue;
            result_.emplace(ticket, std::move(*rows));
        }
        ready_(ticket);
    }
}

}  // namespace tintframe
