#include "live/server.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "http_client.h"
#include "live/layout_message.h"

namespace tintframe::live {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::Get;
using test::Parse;
using test::Post;
using test::Talk;

const std::string kPrefix = "0123456789abcdef0123456789abcdef";
// A Shift-JIS page: 表示 and a byte 0x5C that is a trail byte, not a "\".
const std::string kPage = "<HTML><BODY>\x95\x5C\x8E\xA6</BODY></HTML>\r\n<script>live()</script>";

// Whether the file could be made: under Wine's C locale (code page 1252) a
// name with Japanese letters cannot exist.
bool WriteFile(const fs::path& path, const std::string& bytes) {
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (error) return false;
    std::ofstream file(path, std::ios::binary);
    file << bytes;
    return static_cast<bool>(file);
}

std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// A page's folder with files of its own, and a secret beside the folder.
class ServerTest : public testing::Test {
protected:
    ServerTest() {
        root_ = fs::temp_directory_path() /
                ("tintframe-live-" +
                 std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        folder_ = root_ / "site";
        WriteFile(folder_ / "style.css", "body { color: red }");
        WriteFile(folder_ / "img" / "pic one.png", "\x89PNG\r\n\x1A\n...");
        nonAsciiNames_ =
            WriteFile(folder_ / fs::path(u8"表") / fs::path(u8"画像.css"), "p { color: blue }") &&
            WriteFile(folder_ / fs::path(u8"café #1.css"), "p { color: green }");
        WriteFile(folder_ / "test.htm", "the file on disk");
        WriteFile(root_ / "secret.txt", "secret");
        WriteFile(root_ / "photo.jpg", "\xFF\xD8\xFF jpeg");
        server_.Serve(Content());
    }
    ~ServerTest() override {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    ServedContent Content() const {
        return {"test.htm",
                kPage,
                "Shift_JIS",
                "photo.jpg",
                SystemFiles(Utf8(folder_), Utf8(root_ / "photo.jpg")),
                5};
    }
    std::string Host() const { return "127.0.0.1:" + std::to_string(server_.Port()); }
    test::Reply Fetch(const std::string& path, const std::string& method = "GET") const {
        return Parse(Talk(server_.Port(), Get("/" + kPrefix + "/" + path, Host(), method)).bytes);
    }

    fs::path root_;
    fs::path folder_;
    bool nonAsciiNames_ = false;
    Server server_{kPrefix};
};

TEST_F(ServerTest, ServesThePageAsGivenWithItsCharset) {
    EXPECT_NE(server_.Port(), 0);
    EXPECT_EQ(server_.PageAddress("test.htm"),
              "http://127.0.0.1:" + std::to_string(server_.Port()) + "/" + kPrefix + "/test.htm");
    const test::Reply page = Fetch("test.htm");
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.body, kPage);
    EXPECT_EQ(page.headers.at("content-type"), "text/html; charset=Shift_JIS");
    EXPECT_EQ(page.headers.at("cache-control"), "no-store");
    // Windows names are case-blind: the disk's copy is never served instead.
    EXPECT_EQ(Fetch("TEST.HTM").body, kPage);
    EXPECT_EQ(server_.Loads(), 2u);

    const test::Reply head = Fetch("test.htm", "HEAD");
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.headers.at("content-length"), std::to_string(kPage.size()));
    EXPECT_EQ(head.body, "");
}

TEST_F(ServerTest, ServesTheFolderFilesAndTheImage) {
    const test::Reply css = Fetch("style.css");
    EXPECT_EQ(css.status, 200);
    EXPECT_EQ(css.body, "body { color: red }");
    EXPECT_EQ(css.headers.at("content-type"), "text/css");
    EXPECT_EQ(Fetch("img/pic%20one.png").headers.at("content-type"), "image/png");
    const test::Reply image = Fetch("*image/photo.jpg");
    EXPECT_EQ(image.status, 200);
    EXPECT_EQ(image.body, "\xFF\xD8\xFF jpeg");
    EXPECT_EQ(image.headers.at("content-type"), "image/jpeg");
    EXPECT_EQ(Fetch("missing.css").status, 404);
}

TEST_F(ServerTest, ServesFilesWithNamesBeyondAscii) {
    // Under Wine's C locale such names cannot exist on disk.
    if (!nonAsciiNames_) GTEST_SKIP() << "this locale cannot hold the names";
    EXPECT_EQ(Fetch("caf%C3%A9%20%231.css").body, "p { color: green }");
    EXPECT_EQ(Fetch("%E8%A1%A8/%E7%94%BB%E5%83%8F.css").body, "p { color: blue }");
}

TEST_F(ServerTest, AnswersOnlyItsOwnHostAndPrefix) {
    const std::string port = std::to_string(server_.Port());
    struct Case {
        std::string request;
        int status;
    };
    const std::vector<Case> cases = {
        {Get("/" + kPrefix + "/test.htm", "localhost:" + port), 200},
        {Get("/" + kPrefix + "/test.htm", "LOCALHOST:" + port), 200},
        {Get("/" + kPrefix + "/test.htm", "evil.example"), 421},
        {Get("/" + kPrefix + "/test.htm", "evil.example:" + port), 421},
        {Get("/" + kPrefix + "/test.htm", "127.0.0.1"), 421},
        {Get("/" + kPrefix + "/test.htm", "127.0.0.1:1"), 421},
        {"GET /" + kPrefix + "/test.htm HTTP/1.1\r\nConnection: close\r\n\r\n", 421},
        {Get("/test.htm", Host()), 404},
        {Get("/" + kPrefix.substr(1) + "/test.htm", Host()), 404},
        {Get("/" + kPrefix + "0/test.htm", Host()), 404},
        {Get("/" + kPrefix, Host()), 404},
        {Get("/" + kPrefix + "/", Host()), 404},
        {Get("/" + kPrefix + "/test.htm", Host(), "POST"), 405},
        {Get("/" + kPrefix + "/test.htm", Host(), "DELETE"), 405},
    };
    for (const Case& c : cases) {
        const test::Reply reply = Parse(Talk(server_.Port(), c.request).bytes);
        EXPECT_EQ(reply.status, c.status) << c.request;
        if (c.status != 200) {
            EXPECT_EQ(reply.body, "") << c.request;
        }
    }
}

TEST_F(ServerTest, NeverServesAFileOutsideTheFolder) {
    std::vector<std::string> escapes = {"../secret.txt",
                                        "%2e%2e/secret.txt",
                                        "%2E%2E%2Fsecret.txt",
                                        "img/..%2F..%2Fsecret.txt",
                                        "..%5Csecret.txt",
                                        "img\\..\\..\\secret.txt",
                                        "style.css::$DATA",
                                        "SECRET~1.TXT",
                                        "img",
                                        "img/",
                                        "C:/secret.txt",
                                        "%2Fetc%2Fpasswd",
                                        "*image/../secret.txt",
                                        "*image/secret.txt",
                                        "*image/",
                                        "*image"};
#ifndef _WIN32
    // Links out of the folder, to a file and to a folder.
    fs::create_symlink(root_ / "secret.txt", folder_ / "link.txt");
    fs::create_directory_symlink(root_, folder_ / "up");
    escapes.push_back("link.txt");
    escapes.push_back("up/secret.txt");
    // A link that stays inside is a file of the folder.
    fs::create_symlink(folder_ / "style.css", folder_ / "alias.css");
    EXPECT_EQ(Fetch("alias.css").status, 200);
#endif
    for (const std::string& escape : escapes) {
        const test::Reply reply = Fetch(escape);
        EXPECT_EQ(reply.status, 404) << escape;
        EXPECT_EQ(reply.body.find("secret"), std::string::npos) << escape;
    }
    // The request line as a browser never sends it, with a raw "..".
    const test::Reply raw = Parse(
        Talk(server_.Port(), Get("/" + kPrefix + "/../" + kPrefix + "/test.htm", Host())).bytes);
    EXPECT_EQ(raw.status, 404);
}

TEST_F(ServerTest, EventStreamsCarryReloadsAndEndWithTheirPage) {
    EXPECT_FALSE(server_.Connected());
    test::asio::io_context io;
    test::tcp::socket socket(io);
    socket.connect(
        test::tcp::endpoint(test::asio::ip::make_address_v4("127.0.0.1"), server_.Port()));
    const std::string request = "GET /" + kPrefix + "/*events HTTP/1.1\r\nHost: " + Host() +
                                "\r\nAccept: text/event-stream\r\n\r\n";
    test::asio::write(socket, test::asio::buffer(request));
    std::string got;
    std::array<char, 1024> buffer{};
    const auto readUntil = [&](const std::string& wanted) {
        const auto start = std::chrono::steady_clock::now();
        while (got.find(wanted) == std::string::npos &&
               std::chrono::steady_clock::now() - start < 5s) {
            const std::size_t size = socket.read_some(test::asio::buffer(buffer));
            got.append(buffer.data(), size);
        }
        return got.find(wanted) != std::string::npos;
    };
    ASSERT_TRUE(readUntil("retry: 1000\n\n"));
    EXPECT_EQ(Parse(got).headers.at("content-type"), "text/event-stream");
    for (int i = 0; i < 50 && !server_.Connected(); ++i) std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(server_.Connected());

    server_.Reload();
    EXPECT_TRUE(readUntil("event: reload\ndata:\n\n"));

    socket.close();
    for (int i = 0; i < 200 && server_.Connected(); ++i) std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(server_.Connected());
}

TEST_F(ServerTest, TakesTheLoadReportsThePageSends) {
    EXPECT_FALSE(server_.LastLoad());
    EXPECT_EQ(server_.LoadReports(), 0u);
    const std::string at = "/" + kPrefix + "/*report/load";
    const std::string origin = "http://" + Host();
    const auto before = std::chrono::steady_clock::now();
    const test::Reply reply =
        Parse(Talk(server_.Port(), Post(at, Host(), R"({"version":5,"load":41.5,"age":250})",
                                        "application/json", origin))
                  .bytes);
    const auto after = std::chrono::steady_clock::now();
    EXPECT_EQ(reply.status, 204);
    EXPECT_EQ(reply.body, "");
    ASSERT_TRUE(server_.LastLoad());
    const ReceivedLoad load = *server_.LastLoad();
    EXPECT_EQ(load.report.version, 5u);
    EXPECT_DOUBLE_EQ(load.report.loadMs, 41.5);
    // The load came a quarter of a second before the report did.
    EXPECT_GE(load.loadedAt, before - 250ms);
    EXPECT_LE(load.loadedAt, after - 250ms);
    EXPECT_EQ(server_.LoadReports(), 1u);

    // An earlier version's, from localhost, with the type's parameters, and
    // without an Origin (no browser's, but no other site's either).
    const std::string host = "localhost:" + std::to_string(server_.Port());
    EXPECT_EQ(Parse(Talk(server_.Port(), Post(at, host, R"({"version":2,"load":7,"age":0})",
                                              "Application/JSON; charset=UTF-8", "http://" + host))
                        .bytes)
                  .status,
              204);
    EXPECT_EQ(Parse(Talk(server_.Port(), Post(at, Host(), R"({"version":4,"load":8,"age":0})",
                                              "application/json", ""))
                        .bytes)
                  .status,
              204);
    EXPECT_EQ(server_.LastLoad()->report.version, 4u);
    EXPECT_EQ(server_.LoadReports(), 3u);
}

TEST_F(ServerTest, RefusesEveryOtherPostWithoutEffect) {
    const std::string port = std::to_string(server_.Port());
    const std::string at = "/" + kPrefix + "/*report/load";
    const std::string good = R"({"version":5,"load":41.5,"age":0.5})";
    const std::string json = "application/json";
    const std::string origin = "http://127.0.0.1:" + port;
    struct Case {
        std::string request;
        int status;
        std::string allow;
    };
    const std::vector<Case> cases = {
        // Another host, outside the prefix, another kind.
        {Post(at, "evil.example", good, json, origin), 421, ""},
        {Post(at, "evil.example:" + port, good, json, "http://evil.example:" + port), 421, ""},
        {Post("/*report/load", Host(), good, json, origin), 404, ""},
        {Post("/" + kPrefix.substr(1) + "/*report/load", Host(), good, json, origin), 404, ""},
        {Post("/" + kPrefix + "/*report/", Host(), good, json, origin), 404, ""},
        {Post("/" + kPrefix + "/*report/Layout", Host(), good, json, origin), 404, ""},
        {Post("/" + kPrefix + "/*report/layout/", Host(), good, json, origin), 404, ""},
        {Post("/" + kPrefix + "/*report/load/", Host(), good, json, origin), 404, ""},
        {Post("/" + kPrefix + "/*report/load?x=1", Host(), good, json, origin), 404, ""},
        // A page of another origin, even one of this machine.
        {Post(at, Host(), good, json, "http://evil.example"), 403, ""},
        {Post(at, Host(), good, json, "http://127.0.0.1:1"), 403, ""},
        {Post(at, Host(), good, json, "https://127.0.0.1:" + port), 403, ""},
        {Post(at, Host(), good, json, "null"), 403, ""},
        // What a form or a beacon of another page could send without asking.
        {Post(at, Host(), good, "text/plain", origin), 415, ""},
        {Post(at, Host(), good, "application/x-www-form-urlencoded", origin), 415, ""},
        {Post(at, Host(), good, "", origin), 415, ""},
        {Post(at, Host(), good, "application/jsonx", origin), 415, ""},
        // Wrong content.
        {Post(at, Host(), "", json, origin), 400, ""},
        {Post(at, Host(), "version=5&load=41.5&age=0.5", json, origin), 400, ""},
        {Post(at, Host(), R"({"version":5,"load":41.5})", json, origin), 400, ""},
        {Post(at, Host(), R"({"version":5,"load":-1,"age":0})", json, origin), 400, ""},
        {Post(at, Host(), std::string("\xFF\xFE{\0}", 5), json, origin), 400, ""},
        // A version not served yet.
        {Post(at, Host(), R"({"version":6,"load":41.5,"age":0.5})", json, origin), 400, ""},
        // Past the report's size, below the server's.
        {Post(at, Host(), good + std::string(1024, ' '), json, origin), 413, ""},
        // Only POST there, and POST only there.
        {Get(at, Host()), 405, "POST"},
        {Get(at, Host(), "HEAD"), 405, "POST"},
        {Get(at, Host(), "PUT"), 405, "POST"},
        {Post("/" + kPrefix + "/test.htm", Host(), good, json, origin), 405, "GET, HEAD"},
        {Post("/" + kPrefix + "/style.css", Host(), good, json, origin), 405, "GET, HEAD"},
        {Post("/" + kPrefix + "/*image/photo.jpg", Host(), good, json, origin), 405, "GET, HEAD"},
        {Post("/" + kPrefix + "/*events", Host(), good, json, origin), 405, "GET, HEAD"},
    };
    for (const Case& c : cases) {
        const test::Reply reply = Parse(Talk(server_.Port(), c.request).bytes);
        EXPECT_EQ(reply.status, c.status) << c.request;
        EXPECT_EQ(reply.body, "") << c.request;
        if (!c.allow.empty()) {
            EXPECT_EQ(reply.headers.count("allow") ? reply.headers.at("allow") : "", c.allow)
                << c.request;
        }
    }
    EXPECT_FALSE(server_.LastLoad());
    EXPECT_EQ(server_.LoadReports(), 0u);
    EXPECT_EQ(server_.LastLayout().count, 0u);

    // A body past the server's limit ends the connection unanswered.
    const test::Exchange huge =
        Talk(server_.Port(), Post(at, Host(), std::string(65 * 1024, ' ') + good, json, origin));
    EXPECT_TRUE(huge.closed);
    EXPECT_EQ(Parse(huge.bytes).status, 0);
    EXPECT_EQ(server_.LoadReports(), 0u);
    // The server still takes the next good report.
    EXPECT_EQ(Parse(Talk(server_.Port(), Post(at, Host(), good, json, origin)).bytes).status, 204);
    EXPECT_EQ(server_.LoadReports(), 1u);
}

// A layout of `version` as the served script sends it, its texts long
// paragraphs of a book until the body is at least `bytes` long.
struct Layout {
    std::string body;
    std::size_t texts = 0;
};
Layout LayoutOf(std::uint64_t version, std::size_t bytes = 0) {
    std::string paragraph;
    while (paragraph.size() < 3000) paragraph += "吾輩は猫である。名前はまだ無い。";
    Layout layout;
    layout.body = R"({"format":1,"version":)" + std::to_string(version) +
                  R"(,"viewport":[1280,720],"pixelRatio":1.5,"document":[1280,2400],)"
                  R"("background":null,"texts":[)";
    do {
        if (layout.texts > 0) layout.body += ',';
        const std::string index = std::to_string(1 + 2 * layout.texts);
        layout.body += R"({"index":)" + index + R"(,"text":")" +
                       (bytes == 0 ? std::string("見出し") : paragraph) +
                       R"(","colour":[255,255,255,255],"large":true,"generated":false,)"
                       R"("layers":[],"boxes":[[8,)" +
                       index + R"(,120.5,37]]})";
        ++layout.texts;
    } while (layout.body.size() + 2 < bytes);
    layout.body += "]}";
    return layout;
}

// An event stream as a page holds it open.
class EventStream {
public:
    EventStream(std::uint16_t port, const std::string& host) : socket_(io_) {
        socket_.connect(test::tcp::endpoint(test::asio::ip::make_address_v4("127.0.0.1"), port));
        test::asio::write(
            socket_, test::asio::buffer("GET /" + kPrefix + "/*events HTTP/1.1\r\nHost: " + host +
                                        "\r\nAccept: text/event-stream\r\n\r\n"));
    }
    // Reads until `wanted` has come after what was read up to before, or a
    // few seconds have passed.
    bool ReadUntil(const std::string& wanted) {
        const auto start = std::chrono::steady_clock::now();
        const std::size_t from = events_;
        while (got_.find(wanted, from) == std::string::npos && !closed_ &&
               std::chrono::steady_clock::now() - start < 5s) {
            bool done = false;
            socket_.async_read_some(test::asio::buffer(buffer_),
                                    [&](boost::system::error_code error, std::size_t size) {
                                        got_.append(buffer_.data(), size);
                                        closed_ = static_cast<bool>(error);
                                        done = true;
                                    });
            io_.restart();
            io_.run_for(100ms);
            if (!done) {
                socket_.cancel();
                io_.restart();
                io_.run();
            }
        }
        const std::size_t at = got_.find(wanted, from);
        if (at == std::string::npos) return false;
        events_ = at + wanted.size();
        return true;
    }
    // Whether `wanted` is what comes next.
    bool Next(const std::string& wanted) {
        const std::size_t from = events_;
        return ReadUntil(wanted) && events_ == from + wanted.size();
    }
    // Opened: everything after that is an event.
    bool Open() { return ReadUntil("retry: 1000\n\n"); }

private:
    test::asio::io_context io_;
    test::tcp::socket socket_;
    std::array<char, 4096> buffer_{};
    std::string got_;
    std::size_t events_ = 0;
    bool closed_ = false;
};

class LayoutTest : public ServerTest {
protected:
    LayoutTest() {
        server_.SetLayoutListener([this] { ++calls_; });
    }
    ~LayoutTest() override { server_.SetLayoutListener(nullptr); }
    test::Exchange SendLayout(const std::string& body) const {
        return Talk(server_.Port(),
                    Post(kAt, Host(), body, "application/json", "http://" + Host()));
    }
    int StatusOf(const std::string& body) const { return Parse(SendLayout(body).bytes).status; }
    static std::string Refusal(const std::string& body, std::uint64_t version = 5) {
        return std::get<LayoutRefusal>(ReadLayoutMessage(body, version)).reason;
    }

    const std::string kAt = "/" + kPrefix + "/*report/layout";
    std::atomic<int> calls_{0};
};

TEST_F(LayoutTest, TakesTheLayoutOfThePageServed) {
    EXPECT_FALSE(server_.LastLayout().message);
    EXPECT_EQ(server_.LastLayout().count, 0u);
    const test::Reply reply = Parse(SendLayout(LayoutOf(5).body).bytes);
    EXPECT_EQ(reply.status, 204);
    EXPECT_EQ(reply.body, "");
    // The listener has been told before the page has its answer.
    EXPECT_EQ(calls_, 1);
    const ReceivedLayout layout = server_.LastLayout();
    ASSERT_TRUE(layout.message);
    EXPECT_EQ(layout.message->version, 5u);
    EXPECT_EQ(layout.message->viewportWidth, 1280);
    EXPECT_EQ(layout.message->pixelRatio, 1.5);
    ASSERT_EQ(layout.message->texts.size(), 1u);
    EXPECT_EQ(layout.message->texts[0].text, "見出し");
    EXPECT_EQ(layout.message->texts[0].boxes, (std::vector<LayoutBox>{{8, 1, 120.5, 37}}));
    EXPECT_EQ(layout.refusal, "");
    EXPECT_EQ(layout.count, 1u);

    // From localhost, without an Origin (no other site's), with the type's
    // parameters.
    const std::string host = "localhost:" + std::to_string(server_.Port());
    for (const std::string& request :
         {Post(kAt, host, LayoutOf(5).body, "application/json", "http://" + host),
          Post(kAt, Host(), LayoutOf(5).body, "application/json", ""),
          Post(kAt, Host(), LayoutOf(5).body, "application/json; charset=UTF-8", "")}) {
        EXPECT_EQ(Parse(Talk(server_.Port(), request).bytes).status, 204) << request;
    }
    EXPECT_EQ(calls_, 4);
    EXPECT_EQ(server_.LastLayout().count, 4u);
}

TEST_F(LayoutTest, TakesLayoutsOfMegabytesThereAlone) {
    // Past the limit of every other body, and near the layout's own.
    for (const std::size_t size : {std::size_t{100} * 1024, std::size_t{7} * 1024 * 1024}) {
        const Layout layout = LayoutOf(5, size);
        ASSERT_GE(layout.body.size(), size);
        ASSERT_LE(layout.body.size(), LayoutLimits{}.largestMessage);
        EXPECT_EQ(StatusOf(layout.body), 204) << size;
        ASSERT_TRUE(server_.LastLayout().message) << size;
        EXPECT_EQ(server_.LastLayout().message->texts.size(), layout.texts) << size;
    }
    // Sent in chunks, with no length ahead.
    const Layout chunked = LayoutOf(5, 100 * 1024);
    EXPECT_EQ(
        Parse(Talk(server_.Port(), test::PostChunked(kAt, Host(), chunked.body, "application/json",
                                                     "http://" + Host(), 16 * 1024))
                  .bytes)
            .status,
        204);
    EXPECT_EQ(calls_, 3);

    // A body of 100 KiB anywhere else, or there but from another origin, of
    // another type or for another host, is dropped unread as before.
    const std::string big = LayoutOf(5, 100 * 1024).body;
    const std::string origin = "http://" + Host();
    const std::string port = std::to_string(server_.Port());
    for (const std::string& request : {
             Post("/" + kPrefix + "/*report/load", Host(), big, "application/json", origin),
             Post("/" + kPrefix + "/*report/layouts", Host(), big, "application/json", origin),
             Post("/" + kPrefix + "/test.htm", Host(), big, "application/json", origin),
             Post("/" + kPrefix.substr(1) + "/*report/layout", Host(), big, "application/json",
                  origin),
             Post(kAt, Host(), big, "application/json", "http://evil.example"),
             Post(kAt, Host(), big, "text/plain", origin),
             Post(kAt, "evil.example:" + port, big, "application/json", origin),
             test::PostChunked(kAt, Host(), big, "text/plain", origin, 16 * 1024),
         }) {
        const test::Exchange exchange = Talk(server_.Port(), request);
        EXPECT_TRUE(exchange.closed) << request.substr(0, 200);
        EXPECT_EQ(Parse(exchange.bytes).status, 0) << request.substr(0, 200);
    }
    EXPECT_EQ(calls_, 3);
    EXPECT_EQ(server_.LastLayout().count, 3u);
    EXPECT_EQ(server_.LastLayout().refusal, "");
}

TEST_F(LayoutTest, DropsALayoutPastItsLimitAndSaysSo) {
    ASSERT_EQ(StatusOf(LayoutOf(5).body), 204);
    const std::shared_ptr<const LayoutMessage> good = server_.LastLayout().message;
    // One byte too many, with its length ahead and in chunks.
    std::string huge = LayoutOf(5, LayoutLimits{}.largestMessage).body;
    huge.resize(LayoutLimits{}.largestMessage + 1, ' ');
    std::vector<std::string> requests = {
        Post(kAt, Host(), huge, "application/json", "http://" + Host())};
#ifndef _WIN32
    // Under Wine, Beast's reads of a chunked body take 4 s for these 8 MiB.
    requests.push_back(
        test::PostChunked(kAt, Host(), huge, "application/json", "http://" + Host(), 1024 * 1024));
#endif
    for (const std::string& request : requests) {
        const test::Exchange exchange = Talk(server_.Port(), request);
        EXPECT_TRUE(exchange.closed) << request.substr(0, 300);
        EXPECT_EQ(Parse(exchange.bytes).status, 0);
    }
    const ReceivedLayout layout = server_.LastLayout();
    EXPECT_EQ(layout.message, good);
    EXPECT_EQ(layout.refusal, OversizedLayout().reason);
    EXPECT_EQ(layout.count, 1 + requests.size());
    EXPECT_EQ(calls_, static_cast<int>(1 + requests.size()));
    // The server still takes the next.
    EXPECT_EQ(StatusOf(LayoutOf(5).body), 204);
    EXPECT_EQ(server_.LastLayout().refusal, "");
}

TEST_F(LayoutTest, RefusesABadLayoutAndKeepsTheLastGoodOne) {
    ASSERT_EQ(StatusOf(LayoutOf(5).body), 204);
    const std::shared_ptr<const LayoutMessage> good = server_.LastLayout().message;
    std::string reordered = LayoutOf(5, 20'000).body;
    reordered.replace(reordered.find(R"("index":1,)"), 10, R"("index":9,)");
    const std::vector<std::string> bad = {
        "",
        "{",
        "null",
        R"({"format":1})",
        std::string("\xFF\xFE{\0}", 5),
        // A page of an earlier load, and of one never served.
        LayoutOf(4).body,
        LayoutOf(6).body,
        reordered,
    };
    int count = 1;
    for (const std::string& body : bad) {
        const test::Reply reply = Parse(SendLayout(body).bytes);
        EXPECT_EQ(reply.status, 400) << body.substr(0, 100);
        EXPECT_EQ(reply.body, "");
        ++count;
        const ReceivedLayout layout = server_.LastLayout();
        EXPECT_EQ(layout.message, good);
        EXPECT_EQ(layout.refusal, Refusal(body)) << body.substr(0, 100);
        EXPECT_NE(layout.refusal, "");
        EXPECT_EQ(layout.count, static_cast<std::uint64_t>(count));
        EXPECT_EQ(calls_, count);
    }
    EXPECT_EQ(Refusal(LayoutOf(4).body), "別の読み込みの配置です");

    // Once another version is served, only its layouts are taken.
    ServedContent next = Content();
    next.version = 6;
    server_.Serve(std::move(next));
    EXPECT_EQ(StatusOf(LayoutOf(5).body), 400);
    EXPECT_EQ(server_.LastLayout().message, good);
    EXPECT_EQ(StatusOf(LayoutOf(6).body), 204);
    EXPECT_EQ(server_.LastLayout().message->version, 6u);
    EXPECT_EQ(server_.LastLayout().refusal, "");
}

TEST_F(LayoutTest, CallsOnlyTheListenerSetNow) {
    std::atomic<int> second{0};
    server_.SetLayoutListener([&] { ++second; });
    EXPECT_EQ(StatusOf(LayoutOf(5).body), 204);
    EXPECT_EQ(StatusOf("{"), 400);
    EXPECT_EQ(calls_, 0);
    EXPECT_EQ(second, 2);
    server_.SetLayoutListener(nullptr);
    EXPECT_EQ(StatusOf(LayoutOf(5).body), 204);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(server_.LastLayout().count, 3u);

    // A listener that clears itself as it is called, on the server's thread.
    std::atomic<int> once{0};
    server_.SetLayoutListener([&] {
        ++once;
        server_.SetLayoutListener({});
    });
    EXPECT_EQ(StatusOf(LayoutOf(5).body), 204);
    EXPECT_EQ(StatusOf(LayoutOf(5).body), 204);
    EXPECT_EQ(once, 1);
}

TEST(ServerLifetime, WaitsForTheLayoutListenerAndNeverCallsItAfter) {
    std::atomic<bool> entered{false};
    std::atomic<bool> left{false};
    std::thread page;
    {
        Server server(kPrefix);
        server.Serve({"test.htm", kPage, "Shift_JIS", "", nullptr, 5});
        server.SetLayoutListener([&] {
            entered = true;
            std::this_thread::sleep_for(200ms);
            left = true;
        });
        const std::uint16_t port = server.Port();
        page = std::thread([port] {
            Talk(port, Post("/" + kPrefix + "/*report/layout", "127.0.0.1:" + std::to_string(port),
                            LayoutOf(5).body, "application/json", ""));
        });
        for (int i = 0; i < 300 && !entered; ++i) std::this_thread::sleep_for(10ms);
        EXPECT_TRUE(entered);
        // Cleared while it runs: this waits for it.
        server.SetLayoutListener(nullptr);
        EXPECT_TRUE(left);
        left = false;
        server.SetLayoutListener([&] { left = true; });
    }
    page.join();
    EXPECT_FALSE(left);
}

TEST_F(ServerTest, SendsMarksToEveryPageNowAndLater) {
    EventStream early(server_.Port(), Host());
    ASSERT_TRUE(early.Open());
    // Nothing to send yet: the next event is the reload.
    server_.Reload();
    EXPECT_TRUE(early.Next("event: reload\ndata:\n\n"));

    // The marks as given, their line breaks as spaces: the data is one line.
    server_.SendMarks(
        "[{\"index\":3,\"title\":\"見出し 1.5:1\"},\r\n{\"index\":9,\"title\":\"\"}]\n");
    const std::string marks =
        "event: marks\ndata: [{\"index\":3,\"title\":\"見出し 1.5:1\"},  "
        "{\"index\":9,\"title\":\"\"}] \n\n";
    EXPECT_TRUE(early.Next(marks));
    // A page that connects later has them at once.
    EventStream late(server_.Port(), Host());
    ASSERT_TRUE(late.Open());
    EXPECT_TRUE(late.Next(marks));

    // New marks replace them.
    const std::string other = R"([{"index":1,"title":"読めない 1.2:1"}])";
    server_.SendMarks(other);
    EXPECT_TRUE(early.Next("event: marks\ndata: " + other + "\n\n"));
    EXPECT_TRUE(late.Next("event: marks\ndata: " + other + "\n\n"));
    // The same version served again keeps them.
    server_.Serve(Content());
    EventStream again(server_.Port(), Host());
    ASSERT_TRUE(again.Open());
    EXPECT_TRUE(again.Next("event: marks\ndata: " + other + "\n\n"));

    // No marks: "[]" for the pages open, nothing for those that come later.
    server_.SendMarks("");
    EXPECT_TRUE(early.Next("event: marks\ndata: []\n\n"));
    EXPECT_TRUE(late.Next("event: marks\ndata: []\n\n"));
    EventStream after(server_.Port(), Host());
    ASSERT_TRUE(after.Open());
    server_.Reload();
    EXPECT_TRUE(after.Next("event: reload\ndata:\n\n"));
    EXPECT_TRUE(early.Next("event: reload\ndata:\n\n"));
}

TEST_F(ServerTest, ForgetsTheMarksOfAnotherVersion) {
    server_.SendMarks(R"([{"index":3,"title":"見出し"}])");
    ServedContent next = Content();
    next.version = 6;
    server_.Serve(std::move(next));
    EventStream stream(server_.Port(), Host());
    ASSERT_TRUE(stream.Open());
    server_.Reload();
    EXPECT_TRUE(stream.Next("event: reload\ndata:\n\n"));
}

TEST(ServerLimitsTest, DropsOversizedSlowAndSurplusConnections) {
    ServerLimits limits;
    limits.requestTime = 300ms;
    limits.connections = 4;
    Server server(kPrefix, limits);
    server.Serve({"test.htm", kPage, "Shift_JIS", "", nullptr});
    const std::string host = "127.0.0.1:" + std::to_string(server.Port());

    // A header past its limit: no answer, the connection closed.
    const std::string huge = "GET /" + kPrefix + "/test.htm HTTP/1.1\r\nHost: " + host +
                             "\r\nX-Padding: " + std::string(9000, 'a') + "\r\n\r\n";
    const test::Exchange big = Talk(server.Port(), huge);
    EXPECT_TRUE(big.closed);
    EXPECT_EQ(Parse(big.bytes).status, 0);

    // A request dribbled a byte at a time is dropped once its time is up.
    const std::string request = Get("/" + kPrefix + "/test.htm", host);
    std::vector<std::string> bytes;
    for (const char c : request) bytes.emplace_back(1, c);
    const auto start = std::chrono::steady_clock::now();
    const test::Exchange slow = Talk(server.Port(), bytes, 50ms, 3000ms);
    EXPECT_TRUE(slow.closed);
    EXPECT_EQ(Parse(slow.bytes).status, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);

    // Past the number of connections, a new one is closed at once; once the
    // idle ones are dropped, requests are answered again.
    test::asio::io_context io;
    std::vector<test::tcp::socket> idle;
    for (int i = 0; i < 4; ++i) {
        idle.emplace_back(io);
        idle.back().connect(
            test::tcp::endpoint(test::asio::ip::make_address_v4("127.0.0.1"), server.Port()));
    }
    std::this_thread::sleep_for(100ms);
    const test::Exchange surplus = Talk(server.Port(), request);
    EXPECT_TRUE(surplus.closed);
    EXPECT_EQ(Parse(surplus.bytes).status, 0);
    std::this_thread::sleep_for(600ms);
    EXPECT_EQ(Parse(Talk(server.Port(), request).bytes).status, 200);
}

TEST(ServerLimitsTest, AnswersManyClientsAtOnce) {
    Server server(kPrefix);
    server.Serve({"test.htm", kPage, "Shift_JIS", "", nullptr});
    const std::string request =
        Get("/" + kPrefix + "/test.htm", "127.0.0.1:" + std::to_string(server.Port()));
    std::atomic<int> answered{0};
    std::vector<std::thread> clients;
    for (int t = 0; t < 16; ++t) {
        clients.emplace_back([&] {
            for (int i = 0; i < 10; ++i) {
                if (Parse(Talk(server.Port(), request).bytes).body == kPage) ++answered;
            }
        });
    }
    for (std::thread& client : clients) client.join();
    EXPECT_EQ(answered, 160);
}

TEST(ServerLifetime, EndingClosesThePortAtOnceEvenMidRequest) {
    std::uint16_t port = 0;
    test::asio::io_context io;
    test::tcp::socket halfway(io);
    test::tcp::socket stream(io);
    {
        Server server(kPrefix);
        server.Serve({"test.htm", kPage, "Shift_JIS", "", nullptr});
        port = server.Port();
        const test::tcp::endpoint at(test::asio::ip::make_address_v4("127.0.0.1"), port);
        halfway.connect(at);
        test::asio::write(halfway, test::asio::buffer(std::string("GET /" + kPrefix + "/te")));
        stream.connect(at);
        test::asio::write(
            stream, test::asio::buffer("GET /" + kPrefix + "/*events HTTP/1.1\r\nHost: 127.0.0.1:" +
                                       std::to_string(port) + "\r\n\r\n"));
        for (int i = 0; i < 100 && !server.Connected(); ++i) std::this_thread::sleep_for(10ms);
        ASSERT_TRUE(server.Connected());
    }
    // Both connections see their end, and nothing listens any more.
    std::array<char, 256> buffer{};
    boost::system::error_code error;
    while (!error) halfway.read_some(test::asio::buffer(buffer), error);
    error.clear();
    while (!error) stream.read_some(test::asio::buffer(buffer), error);
    test::tcp::socket late(io);
    late.connect(test::tcp::endpoint(test::asio::ip::make_address_v4("127.0.0.1"), port), error);
    EXPECT_TRUE(error) << "something still listens on " << port;
}

TEST(ServerLifetime, EndsQuicklyWhileAClientHoldsAConnection) {
    test::asio::io_context io;
    test::tcp::socket client(io);
    const auto start = std::chrono::steady_clock::now();
    {
        Server server(kPrefix);
        client.connect(
            test::tcp::endpoint(test::asio::ip::make_address_v4("127.0.0.1"), server.Port()));
        test::asio::write(client, test::asio::buffer(std::string("GET /")));
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

}  // namespace
}  // namespace tintframe::live
