#pragma once

// A client that speaks raw bytes to the server, so a test can send what no
// browser would: wrong hosts, escapes, huge or dribbled requests.
#include <utility>

#include <algorithm>
#include <array>
#include <boost/asio.hpp>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tintframe::live::test {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

struct Exchange {
    // Everything the server sent, and whether it closed the connection
    // before the time was up.
    std::string bytes;
    bool closed = false;
};

// Connects, sends `request` (maybe in pieces, one every `pause`), and reads
// until the server closes or `limit` has passed.
inline Exchange Talk(std::uint16_t port, const std::vector<std::string>& pieces,
                     std::chrono::milliseconds pause = std::chrono::milliseconds(0),
                     std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    asio::io_context io;
    tcp::socket socket(io);
    socket.connect(tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), port));
    Exchange exchange;
    std::array<char, 4096> buffer{};
    std::function<void()> readMore = [&] {
        socket.async_read_some(asio::buffer(buffer),
                               [&](boost::system::error_code error, std::size_t size) {
                                   exchange.bytes.append(buffer.data(), size);
                                   if (error) {
                                       exchange.closed = true;
                                       io.stop();
                                       return;
                                   }
                                   readMore();
                               });
    };
    readMore();
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& piece : pieces) {
        boost::system::error_code error;
        asio::write(socket, asio::buffer(piece), error);
        if (error) break;
        if (pause.count() > 0) io.run_for(pause);
        if (exchange.closed) return exchange;
    }
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    if (!exchange.closed && spent < limit) {
        io.restart();
        io.run_for(limit - spent);
    }
    return exchange;
}

inline Exchange Talk(std::uint16_t port, const std::string& request) {
    return Talk(port, std::vector<std::string>{request});
}

struct Reply {
    int status = 0;
    // Header names in lower case.
    std::map<std::string, std::string> headers;
    std::string body;
};

// The first response in `bytes`; status 0 when there is none.
inline Reply Parse(const std::string& bytes) {
    Reply reply;
    const std::size_t end = bytes.find("\r\n\r\n");
    if (bytes.rfind("HTTP/1.1 ", 0) != 0 || end == std::string::npos) return reply;
    reply.status = std::stoi(bytes.substr(9, 3));
    std::size_t line = bytes.find("\r\n") + 2;
    while (line < end) {
        const std::size_t next = bytes.find("\r\n", line);
        const std::string header = bytes.substr(line, next - line);
        const std::size_t colon = header.find(':');
        std::string name = header.substr(0, colon);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::size_t value = colon + 1;
        while (value < header.size() && header[value] == ' ') ++value;
        reply.headers[name] = header.substr(value);
        line = next + 2;
    }
    std::size_t length = bytes.size() - end - 4;
    if (reply.headers.count("content-length") != 0) {
        length = std::min(length,
                          static_cast<std::size_t>(std::stoull(reply.headers["content-length"])));
    }
    reply.body = bytes.substr(end + 4, length);
    return reply;
}

inline std::string Get(const std::string& target, const std::string& host,
                       const std::string& method = "GET") {
    return method + " " + target + " HTTP/1.1\r\nHost: " + host + "\r\nConnection: close\r\n\r\n";
}

// A POST as a page's fetch sends it; an empty `origin` or `contentType`
// leaves that header out.
inline std::string Post(const std::string& target, const std::string& host, const std::string& body,
                        const std::string& contentType, const std::string& origin) {
    std::string request = "POST " + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
    if (!origin.empty()) request += "Origin: " + origin + "\r\n";
    if (!contentType.empty()) request += "Content-Type: " + contentType + "\r\n";
    return request + "Content-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// The same with its body in chunks of `chunk` bytes, no length ahead.
inline std::string PostChunked(const std::string& target, const std::string& host,
                               const std::string& body, const std::string& contentType,
                               const std::string& origin, std::size_t chunk) {
    std::string request = "POST " + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
    if (!origin.empty()) request += "Origin: " + origin + "\r\n";
    if (!contentType.empty()) request += "Content-Type: " + contentType + "\r\n";
    request += "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
    static constexpr char kHex[] = "0123456789abcdef";
    for (std::size_t at = 0; at < body.size(); at += chunk) {
        const std::size_t size = std::min(chunk, body.size() - at);
        std::string length;
        for (std::size_t rest = size; rest > 0; rest /= 16) length.insert(0, 1, kHex[rest % 16]);
        request += length + "\r\n" + body.substr(at, size) + "\r\n";
    }
    return request + "0\r\n\r\n";
}

}  // namespace tintframe::live::test
