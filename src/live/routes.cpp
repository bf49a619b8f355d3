#include "live/routes.h"

#include "live/content_type.h"
#include "live/folder_path.h"
#include "text/ascii.h"

namespace tintframe::live {
namespace {

constexpr std::string_view kEvents = "*events";
constexpr std::string_view kImage = "*image/";
constexpr std::string_view kReport = "*report/";

Answer Status(int status, std::string_view allow = {}) {
    Answer answer;
    answer.status = status;
    answer.allow = allow;
    return answer;
}

// "application/json", maybe with parameters ("; charset=utf-8").
bool IsJson(std::string_view contentType) {
    const std::string_view type = contentType.substr(0, contentType.find(';'));
    const std::size_t end = type.find_last_not_of(" \t");
    return ascii::EqualIgnoringCase(type.substr(0, end + 1), "application/json");
}

// A report as only the served page sends it.
Answer Receive(const Request& request, std::string_view kind, const Site& site) {
    if (request.method != "POST") return Status(405, "POST");
    const std::size_t largest = LargestReport(kind);
    if (largest == 0) return Status(404);
    // A page of another site that learnt the address may not write to it;
    // a browser names the origin of every POST.
    const std::string port = ":" + std::to_string(site.port);
    if (!request.origin.empty() &&
        !ascii::EqualIgnoringCase(request.origin, "http://127.0.0.1" + port) &&
        !ascii::EqualIgnoringCase(request.origin, "http://localhost" + port)) {
        return Status(403);
    }
    // JSON is no type a page of another origin may send without asking first.
    if (!IsJson(request.contentType)) return Status(415);
    if (request.body.size() > largest) return Status(413);
    std::optional<Report> report = ParseReport(kind, request.body);
    if (!report) return Status(400);
    // No page can be of a version not served yet.
    if (const auto* load = std::get_if<LoadReport>(&*report);
        load && load->version > site.content->version) {
        return Status(400);
    }
    Answer answer = Status(204);
    answer.report = std::move(report);
    return answer;
}

}  // namespace

Answer Route(const Request& request, const Site& site) {
    // Another name for this address (DNS rebinding) gets nothing.
    const std::string port = ":" + std::to_string(site.port);
    if (!ascii::EqualIgnoringCase(request.host, "127.0.0.1" + port) &&
        !ascii::EqualIgnoringCase(request.host, "localhost" + port)) {
        return Status(421);
    }
    const std::string head = "/" + std::string(site.prefix) + "/";
    const std::string_view target = request.target;
    if (target.size() <= head.size() || target.substr(0, head.size()) != head) return Status(404);
    const std::string_view rest = target.substr(head.size());
    const ServedContent* content = site.content;
    if (content == nullptr) return Status(404);
    if (rest.substr(0, kReport.size()) == kReport) {
        return Receive(request, rest.substr(kReport.size()), site);
    }
    const bool get = request.method == "GET";
    if (!get && request.method != "HEAD") return Status(405, "GET, HEAD");

    Answer answer;
    std::optional<std::string> body;
    if (rest == kEvents) {
        if (!get) return Status(405, "GET");
        answer.status = 200;
        answer.eventStream = true;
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
