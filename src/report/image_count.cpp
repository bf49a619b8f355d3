/*
 * Runs an image count on a worker thread and hands what it finds to the window's thread through
 * two slots, header_ and result_, guarded by mutex_. The worker fills a slot first and posts its
 * message after, so the window finds the value when it calls Header or Take. Both compare tickets,
 * which turns away messages still queued from an earlier count. running_ and ticket_ change
 * outside the lock, so Start, Cancel, Header and Take belong on one thread.
 */
#include "report/image_count.h"

#include <objbase.h>

#include <exception>

#include "ui/error.h"
#include "ui/wide_text.h"

namespace tintframe {

namespace {

// The imaging component on the worker's thread.
class ComOnThread {
public:
    // S_FALSE, for a thread already initialised, also counts as success and needs its own
    // CoUninitialize; a failed call must not be balanced by one.
    ComOnThread() : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {}
    ComOnThread(const ComOnThread&) = delete;
    ComOnThread& operator=(const ComOnThread&) = delete;
    ~ComOnThread() {
        if (initialised_) CoUninitialize();
    }

private:
    bool initialised_;
};

}  // namespace

ImageCount::~ImageCount() {
    Cancel();
    // Asks all the workers to stop before the first join, so their endings overlap instead of
    // adding up.
    for (Worker& worker : workers_) worker.thread.request_stop();
    // jthread joins as it goes.
}

void ImageCount::Cancel() {
    // Only the newest worker can still be unstopped, since Start cancels before it adds another.
    if (!workers_.empty()) workers_.back().thread.request_stop();
    running_ = false;
    const std::lock_guard lock(mutex_);
    result_.reset();
    header_.reset();
}

void ImageCount::Prune() {
    // Erasing a worker joins its thread, which is brief here because the flag is the last thing
    // the thread sets.
    std::erase_if(workers_, [](const Worker& worker) { return worker.finished->load(); });
}

void ImageCount::Start(const Messages& messages, std::wstring path, Rgb background, bool forMap,
                       bool forLayout) {
    Cancel();
    Prune();
    // If count 3 has a message queued when this makes 4, Take(3) finds 3 != 4 and gives nothing.
    const WPARAM ticket = ++ticket_;
    running_ = true;
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::jthread thread([this, messages, path = std::move(path), background, forMap, forLayout,
                         ticket, finished](std::stop_token stop) {
        // The window's thread comes first.
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
        Result result;
        {
            // Declared outside the try, so COM is still initialised while an exception unwinds the
            // reading.
            const ComOnThread com;
            try {
                const CountProgress progress = [&](double done) {
                    PostMessageW(messages.window, messages.progress, ticket,
                                 static_cast<LPARAM>(done * 1000));
                };
                const CountHeader header = [&](const CountedSize& size) {
                    if (stop.stop_requested()) return;
                    {
                        const std::lock_guard lock(mutex_);
                        header_.emplace(ticket, size);
                    }
                    PostMessageW(messages.window, messages.header, ticket, 0);
                };
                result.image =
                    ReadReportImage(path, background, stop, progress, forMap, header, forLayout);
            } catch (const ui::Error& error) {
                result.error = error.Message();
            } catch (const std::bad_alloc&) {
                result.error = ui::FromUtf8("メモリが足りないため、画像を数えられません。");
            } catch (const std::exception&) {
                result.error = ui::FromUtf8("画像を数えられませんでした。");
            }
        }
        if (!stop.stop_requested() && !result.image.stopped) {
            {
                const std::lock_guard lock(mutex_);
                result_.emplace(ticket, std::move(result));
            }
            PostMessageW(messages.window, messages.done, ticket, 0);
        }
        finished->store(true);
    });
    workers_.push_back({std::move(thread), std::move(finished)});
}

std::optional<CountedSize> ImageCount::Header(WPARAM ticket) {
    const std::lock_guard lock(mutex_);
    if (!header_ || header_->first != ticket || !IsCurrent(ticket)) return std::nullopt;
    return header_->second;
}

std::optional<ImageCount::Result> ImageCount::Take(WPARAM ticket) {
    const std::lock_guard lock(mutex_);
    if (!result_ || result_->first != ticket || ticket != ticket_) return std::nullopt;
    running_ = false;
    std::optional<Result> result(std::move(result_->second));
    result_.reset();
    return result;
}

}  // namespace tintframe
