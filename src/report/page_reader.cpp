/*
 * Passes texts to a reading thread and results back through single slots, waiting_ and result_,
 * under one mutex. Start and Cancel raise generation_, and a finished read is published only if
 * its number is still the newest. A read under way is not interrupted; its outcome is simply
 * dropped.
 */
#include "report/page_reader.h"

#include <exception>
#include <new>
#include <utility>

namespace tintframe {

PageReader::PageReader(Read read, Ready ready) : read_(std::move(read)), ready_(std::move(ready)) {}

PageReader::~PageReader() {
    {
        const std::lock_guard lock(mutex_);
        // Makes the result of a read still under way stale, so Run does not publish it.
        ++generation_;
        waiting_.reset();
        ending_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

std::uint64_t PageReader::Start(std::string html) {
    std::uint64_t generation = 0;
    {
        const std::lock_guard lock(mutex_);
        generation = ++generation_;
        pending_ = true;
        // Replaces a text not yet taken: if B and then C arrive while A is read, B is never read.
        waiting_ = std::move(html);
        result_.reset();
    }
    // Made on the first read: a report never asked to read costs no thread.
    if (!thread_.joinable()) {
        thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
    return generation;
}

void PageReader::Cancel() {
    const std::lock_guard lock(mutex_);
    ++generation_;
    pending_ = false;
    waiting_.reset();
    result_.reset();
}

bool PageReader::Pending() const {
    const std::lock_guard lock(mutex_);
    return pending_;
}

std::optional<PageReader::Result> PageReader::Take(std::uint64_t generation) {
    const std::lock_guard lock(mutex_);
    if (!result_ || result_->first != generation || generation != generation_) return std::nullopt;
    std::optional<Result> result(std::move(result_->second));
    result_.reset();
    pending_ = false;
    return result;
}

void PageReader::Run() {
    for (;;) {
        std::string html;
        std::uint64_t generation = 0;
        {
            std::unique_lock lock(mutex_);
            // The predicate also covers a wake-up sent before the wait began, as when the first
            // text is stored before the thread exists.
            wake_.wait(lock, [this] { return ending_ || waiting_.has_value(); });
            if (ending_) return;
            html = std::move(*waiting_);
            waiting_.reset();
            // Taken under the same lock as the text, so the two belong together.
            generation = generation_;
        }
        Result result;
        // An exception leaving the thread's function would end the program, so failures become
        // text for the user.
        try {
            result.page = read_(html);
        } catch (const std::bad_alloc&) {
            result.errorUtf8 = "メモリが足りないため、HTMLの文字の色を読めません。";
        } catch (const std::exception&) {
            result.errorUtf8 = "HTMLの文字の色を読めませんでした。";
        }
        // The text's memory goes before the next is read.
        html = std::string();
        {
            const std::lock_guard lock(mutex_);
            if (generation != generation_) continue;
            result_.emplace(generation, std::move(result));
        }
        // Called without the lock, since a handler that called Take here would otherwise block on
        // the mutex.
        ready_(generation);
    }
}

}  // namespace tintframe
