#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "live/folder_files.h"
#include "live/layout_message.h"
#include "live/reports.h"

namespace tintframe::live {

// One version of what is served: the page as the browser gets it, and where
// the files it refers to come from.
struct ServedContent {
    // The page's file name, UTF-8 ("test.htm"): its address under the prefix.
    std::string pageName;
    // The served bytes, and the charset they are in ("Shift_JIS").
    std::string page;
    std::string charset;
    // The image's file name, UTF-8: the page finds it at "*image/<name>".
    std::string imageName;
    std::shared_ptr<const FileSource> files;
    // Counts up with every version served; the page's reports name theirs.
    std::uint64_t version = 1;
};

// A page's load as the server took its report.
struct ReceivedLoad {
    LoadReport report;
    // When the page's load event came, by this process's clock: the report's
    // arrival less its age.
    std::chrono::steady_clock::time_point loadedAt;
};

// The page's layouts as the server took them.
struct ReceivedLayout {
    // The last layout taken, of the version it names; null before the first.
    std::shared_ptr<const LayoutMessage> message;
    // Why the last message was refused, when it was: empty once a layout is
    // taken again. A refused message never replaces `message`.
    std::string refusal;
    // Messages taken or refused so far: a new one, whichever it was, counts
    // this up.
    std::uint64_t count = 0;
};

// What a request may cost before it is refused or its connection dropped.
struct ServerLimits {
    std::size_t headerBytes = 8 * 1024;
    // Every body but a report's that would be taken, whose own largest is
    // allowed (a layout's: LayoutLimits::largestMessage).
    std::size_t bodyBytes = 64 * 1024;
    std::size_t connections = 32;
    // From a connection's first byte (or its last answer) to a whole request.
    std::chrono::milliseconds requestTime{10'000};
    // How often an open event stream is written to, so a page that went away
    // without closing its connection is noticed.
    std::chrono::milliseconds keepAlive{15'000};
};

// The listening socket could not be opened.
class ServerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A small HTTP/1.1 server on 127.0.0.1, on a port the system chooses, with
// a thread of its own: nothing it does waits on the caller's thread, nor the
// caller on a connection. Every address is under "/<prefix>/"; a request
// that lacks it gets 404 and one whose Host is not this server's own
// ("127.0.0.1:<port>", "localhost:<port>") gets 421, both empty. Under the
// prefix: the page by its name, the image at "*image", the event stream at
// "*events" (Server-Sent Events: "reload" and "marks" when told), and the plain files
// under the page's folder that FolderPathOf lets through, by GET and HEAD;
// the page's reports by POST to "*report/<kind>" (see Route).
class Server {
public:
    // Throws ServerError when the port cannot be opened.
    explicit Server(std::string prefix, ServerLimits limits = {});
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;
    // Closes the port and every connection at once.
    ~Server();

    std::uint16_t Port() const;
    const std::string& Prefix() const;
    // "http://127.0.0.1:<port>/<prefix>/<page name, percent-encoded>".
    std::string PageAddress(const std::string& pageName) const;
    // What is served from now on.
    void Serve(ServedContent content);
    // Whether a page holds an event stream open.
    bool Connected() const;
    // How many event streams were ever opened: a page's loads.
    std::uint64_t Loads() const;
    // Tells every connected page to load itself again.
    void Reload();
    // The last load a page reported, and how many reports were taken.
    std::optional<ReceivedLoad> LastLoad() const;
    std::uint64_t LoadReports() const;

    // The page's last layout and refusal ("*report/layout", read against the
    // version served when it arrives).
    ReceivedLayout LastLayout() const;
    // Called on the server's thread each time a layout is taken or refused,
    // after LastLayout has it. Once this returns, the listener it replaces is
    // never called again (a call under way is waited for, unless this is
    // called from the listener itself); an empty one is none. The listener
    // must not wait on a thread that may be here (PostMessage, not
    // SendMessage), nor throw.
    void SetLayoutListener(std::function<void()> listener);
    // Sends every connected page a "marks" event whose data is `json` (the
    // outlines the served script draws: [{"index": N, "title": "..."}]),
    // and each page that connects later the same at once, until other marks
    // are sent or another version is served. Line breaks in `json`, only
    // ever white space between JSON's tokens, are sent as spaces, the data
    // being one line. An empty `json` is no marks: the connected pages are
    // sent "[]", the later ones nothing.
    void SendMarks(std::string json);

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// `text` with every byte outside unreserved ASCII and "/" as %XX.
std::string PercentEncoded(const std::string& text);

}  // namespace tintframe::live
