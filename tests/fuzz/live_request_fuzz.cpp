// Fuzzes the live view's requests: raw bytes read as an HTTP request by the
// server's own parser and limits, then routed. Whatever comes in, no file is
// asked for but one a plain path names under the page's folder, another
// host gets 421 and nothing read, and the answer is one the server gives.
// An input that is no request is taken as an address below the prefix.

// Boost 1.74's Asio uses std::exchange without including <utility> itself.
#include <utility>

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "legibility/ascii.h"
#include "live/folder_path.h"
#include "live/routes.h"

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

    http::request_parser<http::string_body> parser;
    parser.header_limit(8 * 1024);
    parser.body_limit(64 * 1024);
    parser.eager(true);
    boost::beast::error_code error;
    parser.put(boost::asio::buffer(data, size), error);
    if (error || !parser.is_done()) return 0;
    const auto& request = parser.get();

    const auto files = std::make_shared<RecordingFiles>();
    ServedContent content{"test.htm", "page", "Shift_JIS", "photo.jpg", files};
    const auto view = [](boost::beast::string_view text) {
        return std::string_view(text.data(), text.size());
    };
    const std::string_view host = view(request[http::field::host]);
    const Answer answer = Route(view(request.method_string()), view(request.target()), host,
                                Site{kPort, kPrefix, &content});
    FUZZ_CHECK(answer.status == 200 || answer.status == 404 || answer.status == 405 ||
               answer.status == 421);
    const bool ours = tintframe::ascii::EqualIgnoringCase(host, "127.0.0.1:8080") ||
                      tintframe::ascii::EqualIgnoringCase(host, "localhost:8080");
    if (!ours) FUZZ_CHECK(answer.status == 421 && files->asked.empty());
    if (answer.status != 200) FUZZ_CHECK(answer.body.empty() && !answer.pageLoad);
    FUZZ_CHECK(files->asked.size() <= 1);
    for (const std::string& path : files->asked) CheckPlainPath(path);
    return 0;
}
