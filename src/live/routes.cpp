/*
 * Decides what one HTTP request is answered with, from its method, target, Host header and the
 * content served now, without touching a socket. Route narrows the request step by step: host,
 * prefix, method, content, then event stream, image, page or folder file. Each refusal returns at
 * once, so the earliest failing check settles the status.
 */
#include "live/routes.h"

#include <optional>

#include "legibility/ascii.h"
#include "live/content_type.h"
#include "live/folder_path.h"

namespace tintframe::live {
namespace {

// A Windows file name cannot hold an asterisk, so these addresses cannot hide a file of the
// folder.
constexpr std::string_view kEvents = "*events";
constexpr std::string_view kImage = "*image/";

Answer Status(int status) {
    Answer answer;
    answer.status = status;
    return answer;
}

}  // namespace

Answer Route(std::string_view method, std::string_view target, std::string_view host,
             const Site& site) {
    // Another name for this address (DNS rebinding) gets nothing.
    const std::string port = ":" + std::to_string(site.port);
    if (!ascii::EqualIgnoringCase(host, "127.0.0.1" + port) &&
        !ascii::EqualIgnoringCase(host, "localhost" + port)) {
        return Status(421);
    }
    const std::string head = "/" + std::string(site.prefix) + "/";
    // With the prefix "ab", head is "/ab/": "/ab/" alone gets 404, while "/ab/x" leaves "x", so
    // rest is never empty below.
    if (target.size() <= head.size() || target.substr(0, head.size()) != head) return Status(404);
    const std::string_view rest = target.substr(head.size());
    const bool get = method == "GET";
    if (!get && method != "HEAD") return Status(405);
    const ServedContent* content = site.content;
    if (content == nullptr) return Status(404);

    Answer answer;
    // Unset means nothing was found and ends in 404; a set but empty body is still a 200.
    std::optional<std::string> body;
    if (rest == kEvents) {
        // HEAD gets 405 here and opens no stream.
        answer.status = get ? 200 : 405;
        answer.eventStream = get;
        return answer;
    }
    if (rest.substr(0, kImage.size()) == kImage) {
        const std::optional<std::string> name = FolderPathOf(rest.substr(kImage.size()));
        if (!name || *name != content->imageName) return Status(404);
        if (content->files) body = content->files->Image();
        answer.contentType = ContentTypeOf(*name);
    } else {
        const std::optional<std::string> path = FolderPathOf(rest);
        if (!path) return Status(404);
        // Windows names are case-blind: the copy on disk, without the
        // script, is never served in the page's place.
        if (ascii::EqualIgnoringCase(*path, content->pageName)) {
            body = content->page;
            answer.contentType = content->charset.empty()
                                     ? std::string("text/html")
                                     : "text/html; charset=" + content->charset;
            answer.pageLoad = get;
        } else if (content->files) {
            body = content->files->FolderFile(*path);
            answer.contentType = ContentTypeOf(*path);
        }
    }
    if (!body) return Status(404);
    answer.status = 200;
    answer.body = std::move(*body);
    return answer;
}

}  // namespace tintframe::live
