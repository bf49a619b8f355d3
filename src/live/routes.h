#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "live/layout_message.h"
#include "live/reports.h"
#include "live/server.h"

namespace tintframe::live {

// One request as it came, its header fields as sent (empty when absent).
struct Request {
    std::string_view method;
    std::string_view target;
    std::string_view host;
    std::string_view origin;
    std::string_view contentType;
    std::string_view body;
};

// What the server answers one request with, before it is put on the wire.
struct Answer {
    int status = 404;
    std::string contentType;
    std::string body;
    // For 405: the methods the address takes.
    std::string_view allow;
    // GET of the event stream: the connection becomes one.
    bool eventStream = false;
    // GET of the page itself.
    bool pageLoad = false;
    // A report the page sent (status 204).
    std::optional<Report> report;
    // A layout the page sent: taken (204) or refused (400, or 413 past its
    // size), a refusal being worth a line in the report's summary too.
    std::optional<std::variant<LayoutMessage, LayoutRefusal>> layout;
};

// Where the request came in and what is served there now (null before the
// first page).
struct Site {
    std::uint16_t port = 0;
    std::string_view prefix;
    const ServedContent* content = nullptr;
};

// The answer to `request`: 421 for another host, 404 outside the prefix or
// for what is not there. Under the prefix, the page, the image, the event
// stream and the folder's files take GET and HEAD (HEAD gets GET's answer,
// whose body the server then leaves off); "*report/<kind>" takes POST alone,
// from no other origin (403), of JSON (415), no larger than the kind allows
// (413), and holding a report of its kind of a version served (400), which
// is answered 204 and carried in the answer; a layout must be of the version
// served now, and is carried refused or not. Any other method gets 405.
Answer Route(const Request& request, const Site& site);

// The body `head` may have, judged by its header alone (its body is not
// looked at): `otherwise`, or a report's largest when the report would be
// taken but for its body.
std::size_t LargestBody(const Request& head, const Site& site, std::size_t otherwise);

// What is left of a request whose body passed LargestBody, dropped unread:
// 413, and a layout's refusal when it was one.
Answer Oversized(const Request& head, const Site& site);

}  // namespace tintframe::live
