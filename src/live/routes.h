#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "live/server.h"

namespace tintframe::live {

// What the server answers one request with, before it is put on the wire.
struct Answer {
    int status = 404;
    std::string contentType;
    std::string body;
    // GET of the event stream: the connection becomes one.
    bool eventStream = false;
    // GET of the page itself.
    bool pageLoad = false;
};

// Where the request came in and what is served there now (null before the
// first page).
struct Site {
    std::uint16_t port = 0;
    std::string_view prefix;
    const ServedContent* content = nullptr;
};

// The answer to `method` on `target` with the Host header `host`: 421 for
// another host, 404 outside the prefix or for what is not there, 405 for a
// method other than GET and HEAD; HEAD gets GET's answer, whose body the
// server then leaves off.
Answer Route(std::string_view method, std::string_view target, std::string_view host,
             const Site& site);

}  // namespace tintframe::live
