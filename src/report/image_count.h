#pragma once

#include <windows.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "legibility/colour/rgb.h"
#include "report/report_image.h"

namespace tintframe {

// Counts an image's pixels on a thread of its own, so the window stays
// free. Progress and the end come back to the window as posted messages
// (wParam: the count's ticket; the progress's lParam: 0 to 1000). A new
// count stops the one before, which posts nothing more; so does Cancel and
// the end of this object, which waits for its threads.
class ImageCount {
public:
    ImageCount() = default;
    ImageCount(const ImageCount&) = delete;
    ImageCount& operator=(const ImageCount&) = delete;
    ~ImageCount();

    struct Messages {
        HWND window = nullptr;
        UINT progress = 0;
        UINT done = 0;
        // The picture's size is known (Header gives it).
        UINT header = 0;
    };

    // With `forMap`, the image's plane and picture are kept for the map.
    // With `forLayout`, a still image's pixels are kept for the browser's layout.
    void Start(const Messages& messages, std::wstring path, Rgb background, bool forMap = false,
               bool forLayout = false);
    void Cancel();
    bool Running() const { return running_; }
    // Whether `ticket` is that of the count under way.
    bool IsCurrent(WPARAM ticket) const { return running_ && ticket == ticket_; }

    // The result that `ticket`'s message announces; nothing for a count that
    // was stopped or superseded. A failure the user must hear of (no imaging
    // component at all) comes as `error`.
    struct Result {
        ReportImage image;
        std::wstring error;
    };
    std::optional<Result> Take(WPARAM ticket);
    // The size `ticket`'s header message announces, while its count runs.
    std::optional<CountedSize> Header(WPARAM ticket);

private:
    struct Worker {
        std::jthread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    // Joins the threads that have ended.
    void Prune();

    WPARAM ticket_ = 0;
    bool running_ = false;
    std::mutex mutex_;
    std::optional<std::pair<WPARAM, Result>> result_;
    std::optional<std::pair<WPARAM, CountedSize>> header_;
    // Last, so the threads are stopped and joined before what they use goes.
    std::vector<Worker> workers_;
};

}  // namespace tintframe
