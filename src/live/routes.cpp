#include "live/routes.h"

#include <algorithm>

#include "live/content_type.h"
#include "live/folder_path.h"
#include "text/ascii.h"

namespace tintframe::live {
namespace {

constexpr std::string_view kEvents = "*events";
constexpr std::string_view kImage = "*image/";
constexpr std::string_view kReport = "*report/";
constexpr std::string_view kLayout = "layout";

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

// Whether `request` is for this server: another name for its address (DNS
// rebinding) gets nothing.
bool OwnHost(const Request& request, const Site& site) {
    const std::string port = ":" + std::to_string(site.port);
    return ascii::EqualIgnoringCase(request.host, "127.0.0.1" + port) ||
           ascii::EqualIgnoringCase(request.host, "localhost" + port);
}

// The address below the prefix, when the target has it and something is
// served.
std::optional<std::string_view> Below(const Request& request, const Site& site) {
    const std::string head = "/" + std::string(site.prefix) + "/";
    const std::string_view target = request.target;
    if (target.size() <= head.size() || target.substr(0, head.size()) != head) return std::nullopt;
    if (site.content == nullptr) return std::nullopt;
    return target.substr(head.size());
}

// The status a report's header earns, 0 when only its body is left to judge:
// only the served page sends one.
int ReportHeaderStatus(const Request& request, std::string_view kind, const Site& site) {
    if (request.method != "POST") return 405;
    if (LargestReport(kind) == 0) return 404;
    // A page of another site that learnt the address may not write to it;
    // a browser names the origin of every POST.
    const std::string port = ":" + std::to_string(site.port);
    if (!request.origin.empty() &&
        !ascii::EqualIgnoringCase(request.origin, "http://127.0.0.1" + port) &&
        !ascii::EqualIgnoringCase(request.origin, "http://localhost" + port)) {
        return 403;
    }
    // JSON is no type a page of another origin may send without asking first.
    if (!IsJson(request.contentType)) return 415;
    return 0;
}

// A layout is of the page served now, or refused: a refusal is kept too.
Answer ReceiveLayout(const Request& request, const Site& site) {
    Answer answer;
    answer.layout = ReadLayoutMessage(request.body, site.content->version);
    if (std::holds_alternative<LayoutMessage>(*answer.layout)) {
        answer.status = 204;
    } else {
        answer.status = request.body.size() > LargestReport(kLayout) ? 413 : 400;
    }
    return answer;
}

Answer Receive(const Request& request, std::string_view kind, const Site& site) {
    if (const int status = ReportHeaderStatus(request, kind, site); status != 0) {
        return Status(status, status == 405 ? "POST" : "");
    }
    if (kind == kLayout) return ReceiveLayout(request, site);
    if (request.body.size() > LargestReport(kind)) return Status(413);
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

// The kind of the report `head` would be taken as, but for its body.
std::optional<std::string_view> TakenKind(const Request& head, const Site& site) {
    if (!OwnHost(head, site)) return std::nullopt;
    const std::optional<std::string_view> below = Below(head, site);
    if (!below || below->substr(0, kReport.size()) != kReport) return std::nullopt;
    const std::string_view kind = below->substr(kReport.size());
    if (ReportHeaderStatus(head, kind, site) != 0) return std::nullopt;
    return kind;
}

}  // namespace

Answer Route(const Request& request, const Site& site) {
    if (!OwnHost(request, site)) return Status(421);
    const std::optional<std::string_view> below = Below(request, site);
    if (!below) return Status(404);
    const std::string_view rest = *below;
    const ServedContent* content = site.content;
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

std::size_t LargestBody(const Request& head, const Site& site, std::size_t otherwise) {
    const std::optional<std::string_view> kind = TakenKind(head, site);
    return kind ? std::max(otherwise, LargestReport(*kind)) : otherwise;
}

Answer Oversized(const Request& head, const Site& site) {
    Answer answer = Status(413);
    if (TakenKind(head, site) == kLayout) answer.layout = OversizedLayout();
    return answer;
}

}  // namespace tintframe::live
