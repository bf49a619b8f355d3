#include "live/server.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "http_client.h"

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
        {Post("/" + kPrefix + "/*report/layout", Host(), good, json, origin), 404, ""},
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
