#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "legibility/page_walk/page_colours.h"

namespace tintframe {

// Reads the editor's HTML on a thread of its own, so a large text does not
// hold up the window. Only the newest text counts: a read asked for later
// supersedes every one before it, whose result is dropped, never given.
// The one thread reads one text at a time; texts asked for while it reads
// wait for it, and only the newest of them is read next.
class PageReader {
public:
    // What `Take` gives: the page, or why it could not be read, in UTF-8
    // for the user.
    struct Result {
        PageColours page;
        std::string errorUtf8;
    };
    // Reads one text; runs on the reader's thread.
    using Read = std::function<PageColours(std::string_view html)>;
    // Runs on the reader's thread when the result of `generation` can be
    // taken: it tells the window, which takes it on its own thread.
    using Ready = std::function<void(std::uint64_t generation)>;

    PageReader(Read read, Ready ready);
    PageReader(const PageReader&) = delete;
    PageReader& operator=(const PageReader&) = delete;
    // Waits for a read under way, whose result is dropped.
    ~PageReader();

    // Reads `html`, superseding every read before; returns its generation.
    std::uint64_t Start(std::string html);
    // Drops every read asked for: nothing more is given.
    void Cancel();
    // Whether a read was asked for whose result has not been taken.
    bool Pending() const;
    // The result of `generation` once ready; nothing for a read superseded,
    // cancelled, already taken or not yet done.
    std::optional<Result> Take(std::uint64_t generation);

private:
    void Run();

    Read read_;
    Ready ready_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    // Set when this object ends: the thread stops.
    bool ending_ = false;
    // The newest generation asked for; a result of any other is stale.
    std::uint64_t generation_ = 0;
    bool pending_ = false;
    // The newest text, till the thread takes it.
    std::optional<std::string> waiting_;
    std::optional<std::pair<std::uint64_t, Result>> result_;
    std::thread thread_;
};

}  // namespace tintframe
