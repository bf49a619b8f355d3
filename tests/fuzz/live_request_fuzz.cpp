// Fuzzes the live view's requests: raw bytes read as an HTTP request by the
// server's own parser and limits (the body's judged by the header, as the
// server does), then routed. Whatever comes in, no file is asked for but one
// a plain path names under the page's folder, another host gets 421 and
// nothing read, a report is taken only as the page sends it (POST of JSON to
// "*report/load" or "*report/layout" from no other origin, a load's numbers
// in range, a layout of the version served or refused with a reason), only
// a layout's header earns a body past 64 KiB, and the answer is one the
// server gives. The input is also taken as an address below the prefix and
// as a report's body.

// Boost 1.74's Asio uses std::exchange without including <utility> itself.
#include <utility>

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "live/folder_path.h"
#include "live/reports.h"
#include "live/routes.h"
#include "text/ascii.h"

namespace tintframe::live {
namespace {

namespace http = boost::beast::http;

constexpr std::string_view kPrefix = "0123456789abcdef0123456789abcdef";
constexpr std::uint16_t kPort = 8080;

// A folder path as FolderPathOf may give one: plain parts joined by "/".
void CheckPlainPath(std::string_view path) {
    FUZZ_CHECK(!path.empty());
    std::size_t start = 0;
    while (true) {
        const std::size_t end = path.find('/', start);
        const std::string_view part = path.substr(start, end - start);
        FUZZ_CHECK(!part.empty() && part != "." && part != "..");
        FUZZ_CHECK(part.back() != '.' && part.back() != ' ');
        for (const char c : part) {
            FUZZ_CHECK(c != '\\' && c != ':' && static_cast<unsigned char>(c) >= 0x20);
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

// A load report as ParseReport may give one.
void CheckLoad(const LoadReport& load) {
    FUZZ_CHECK(load.version >= 1 && load.version < (std::uint64_t{1} << 53));
    FUZZ_CHECK(load.loadMs >= 0 && load.loadMs <= 3'600'000);
    FUZZ_CHECK(load.ageMs >= 0 && load.ageMs <= 60'000);
    if (load.atEpochMs) FUZZ_CHECK(*load.atEpochMs >= 1e12 && *load.atEpochMs <= 1e13);
}

class RecordingFiles final : public FileSource {
public:
    std::optional<std::string> FolderFile(const std::string& path) const override {
        asked.push_back(path);
        return "file";
    }
    std::optional<std::string> Image() const override { return "image"; }
    mutable std::vector<std::string> asked;
};

}  // namespace
}  // namespace tintframe::live

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tintframe::live;
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    if (const std::optional<std::string> path = FolderPathOf(input)) CheckPlainPath(*path);
    if (const std::optional<Report> report = ParseReport("load", input)) {
        FUZZ_CHECK(input.size() <= LargestReport("load"));
        CheckLoad(std::get<LoadReport>(*report));
    }

    constexpr std::size_t kBodyBytes = 64 * 1024;
    http::request_parser<http::string_body> parser;
    parser.header_limit(8 * 1024);
    parser.body_limit(std::numeric_limits<std::uint64_t>::max());
    boost::beast::error_code error;
    // The header alone first.
    std::size_t used = parser.put(boost::asio::buffer(data, size), error);
    if (error || !parser.is_header_done()) return 0;
    const auto& request = parser.get();

    const auto files = std::make_shared<RecordingFiles>();
    ServedContent content{"test.htm", "page", "Shift_JIS", "photo.jpg", files, 7};
    const Site site{kPort, kPrefix, &content};
    const auto view = [](boost::beast::string_view text) {
        return std::string_view(text.data(), text.size());
    };
    const std::string_view host = view(request[http::field::host]);
    const std::string_view method = view(request.method_string());
    const std::string_view target = view(request.target());
    const std::string_view origin = view(request[http::field::origin]);
    const std::string_view type = view(request[http::field::content_type]);
    const std::string reportAt = "/" + std::string(kPrefix) + "/*report/";
    const bool ours = tintframe::ascii::EqualIgnoringCase(host, "127.0.0.1:8080") ||
                      tintframe::ascii::EqualIgnoringCase(host, "localhost:8080");
    const bool fromUs = origin.empty() ||
                        tintframe::ascii::EqualIgnoringCase(origin, "http://127.0.0.1:8080") ||
                        tintframe::ascii::EqualIgnoringCase(origin, "http://localhost:8080");
    const bool json = tintframe::ascii::StartsWithIgnoringCase(type, "application/json");

    const Request head{method, target, host, origin, type, {}};
    const std::size_t largest = LargestBody(head, site, kBodyBytes);
    FUZZ_CHECK(largest == kBodyBytes || largest == LargestReport("layout"));
    if (largest != kBodyBytes) {
        FUZZ_CHECK(ours && fromUs && json && method == "POST" && target == reportAt + "layout");
    }
    const Answer oversized = Oversized(head, site);
    FUZZ_CHECK(oversized.status == 413 && !oversized.report);
    if (oversized.layout) {
        FUZZ_CHECK(largest != kBodyBytes &&
                   std::get<LayoutRefusal>(*oversized.layout).reason == OversizedLayout().reason);
    }
    if (const auto length = parser.content_length(); length && *length > largest) return 0;
    parser.body_limit(largest);
    parser.eager(true);
    while (!parser.is_done() && used < size) {
        const std::size_t more = parser.put(boost::asio::buffer(data + used, size - used), error);
        if (error || more == 0) return 0;
        used += more;
    }
    if (!parser.is_done()) return 0;
    FUZZ_CHECK(request.body().size() <= largest);

    const Answer answer = Route({method, target, host, origin, type, request.body()}, site);
    const int status = answer.status;
    FUZZ_CHECK(status == 200 || status == 204 || status == 400 || status == 403 || status == 404 ||
               status == 405 || status == 413 || status == 415 || status == 421);
    if (!ours) {
        FUZZ_CHECK(status == 421 && files->asked.empty() && !answer.report && !answer.layout);
    }
    if (status != 200) FUZZ_CHECK(answer.body.empty() && !answer.pageLoad);
    const LayoutMessage* layout =
        answer.layout ? std::get_if<LayoutMessage>(&*answer.layout) : nullptr;
    FUZZ_CHECK(!(answer.report && answer.layout));
    FUZZ_CHECK((answer.report.has_value() || layout != nullptr) == (status == 204));
    if (answer.report || answer.layout) {
        FUZZ_CHECK(method == "POST" && files->asked.empty() && fromUs && json);
    }
    if (answer.layout) {
        FUZZ_CHECK(target == reportAt + "layout");
        if (layout) {
            FUZZ_CHECK(layout->version == content.version);
            for (std::size_t i = 1; i < layout->texts.size(); ++i) {
                FUZZ_CHECK(layout->texts[i - 1].index < layout->texts[i].index);
            }
        } else {
            FUZZ_CHECK(status == 400 || status == 413);
            FUZZ_CHECK(!std::get<LayoutRefusal>(*answer.layout).reason.empty());
        }
    }
    if (answer.report) {
        FUZZ_CHECK(target == reportAt + "load");
        FUZZ_CHECK(request.body().size() <= LargestReport("load"));
        const LoadReport& load = std::get<LoadReport>(*answer.report);
        CheckLoad(load);
        FUZZ_CHECK(load.version <= content.version);
    }
    if (method != "GET" && method != "HEAD") FUZZ_CHECK(files->asked.empty() && !answer.pageLoad);
    FUZZ_CHECK(files->asked.size() <= 1);
    for (const std::string& path : files->asked) CheckPlainPath(path);
    return 0;
}
