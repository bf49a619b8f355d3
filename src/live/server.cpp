#include "live/server.h"

// Boost 1.74's Asio uses std::exchange without including <utility> itself.
#include <utility>

#include <algorithm>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "live/routes.h"

namespace tintframe::live {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

using Response = http::response<http::string_body>;
using HttpRequest = http::request<http::string_body>;

std::string_view View(beast::string_view text) {
    return std::string_view(text.data(), text.size());
}

// What routing looks at, with `body` (empty while only the header is in).
Request RequestOf(const HttpRequest& request, std::string_view body) {
    return {View(request.method_string()),
            View(request.target()),
            View(request[http::field::host]),
            View(request[http::field::origin]),
            View(request[http::field::content_type]),
            body};
}

// One line of an event's data: Server-Sent Events end a line at CR or LF.
std::string MarksEvent(const std::string& json) {
    std::string event = "event: marks\ndata: ";
    event += json.empty() ? std::string_view("[]") : std::string_view(json);
    event += "\n\n";
    return event;
}

}  // namespace

class Server::Impl {
public:
    Impl(std::string prefix, ServerLimits limits);
    ~Impl();

    void Serve(ServedContent content) {
        const std::uint64_t version = content.version;
        auto shared = std::make_shared<const ServedContent>(std::move(content));
        {
            const std::lock_guard lock(contentMutex_);
            content_ = std::move(shared);
        }
        // Marks name the nodes of the page they were made for.
        Post([this, version] {
            if (version != marksVersion_) marks_.clear();
            marksVersion_ = version;
        });
    }
    std::shared_ptr<const ServedContent> Content() const {
        const std::lock_guard lock(contentMutex_);
        return content_;
    }
    void Broadcast(std::string event);
    // Runs `work` on the server's thread.
    template <typename Work>
    void Post(Work work) {
        asio::post(io_, std::move(work));
    }
    Response Respond(const HttpRequest& request, bool& eventStream);
    // The body the request whose header is in may have.
    std::size_t LargestBody(const HttpRequest& head) const {
        const std::shared_ptr<const ServedContent> content = Content();
        return live::LargestBody(RequestOf(head, {}), Site{port_, prefix_, content.get()},
                                 limits_.bodyBytes);
    }
    // Takes what is left of a request whose body was too large.
    void DropOversized(const HttpRequest& head) {
        const std::shared_ptr<const ServedContent> content = Content();
        Answer answer = Oversized(RequestOf(head, {}), Site{port_, prefix_, content.get()});
        if (answer.layout) Take(std::move(*answer.layout));
    }
    std::optional<ReceivedLoad> LastLoad() const {
        const std::lock_guard lock(reportMutex_);
        return lastLoad_;
    }
    ReceivedLayout LastLayout() const {
        const std::lock_guard lock(reportMutex_);
        return lastLayout_;
    }
    void SetLayoutListener(std::function<void()> listener) {
        auto shared =
            listener ? std::make_shared<const std::function<void()>>(std::move(listener)) : nullptr;
        // Waits out a call under way on the server's thread; from within the
        // call itself the lock is its own and the running listener keeps its
        // copy.
        const std::lock_guard lock(listenerMutex_);
        layoutListener_ = std::move(shared);
    }
    void SendMarks(std::string json) {
        std::replace(json.begin(), json.end(), '\r', ' ');
        std::replace(json.begin(), json.end(), '\n', ' ');
        Post([this, json = std::move(json)]() mutable {
            Broadcast(MarksEvent(json));
            marks_ = std::move(json);
        });
    }
    // The marks a page gets as it connects; touched on the server's thread only.
    const std::string& Marks() const { return marks_; }

    const std::string prefix_;
    const ServerLimits limits_;
    std::uint16_t port_ = 0;
    std::atomic<std::size_t> connections_{0};
    std::atomic<std::size_t> streams_{0};
    std::atomic<std::uint64_t> loads_{0};
    std::atomic<std::uint64_t> loadReports_{0};

private:
    class Session;
    void Accept();
    void KeepAlive();

    void Take(const Report& report);
    void Take(std::variant<LayoutMessage, LayoutRefusal> layout);

    mutable std::mutex contentMutex_;
    std::shared_ptr<const ServedContent> content_;
    mutable std::mutex reportMutex_;
    std::optional<ReceivedLoad> lastLoad_;
    ReceivedLayout lastLayout_;
    // Held through each call of the listener.
    std::recursive_mutex listenerMutex_;
    std::shared_ptr<const std::function<void()>> layoutListener_;
    // The last marks and the version they are of; touched on the server's
    // thread only.
    std::string marks_;
    std::uint64_t marksVersion_ = 0;
    // Declared after everything a session touches as it ends: the sessions
    // still waiting in it end with it.
    asio::io_context io_{1};
    tcp::acceptor acceptor_{io_};
    asio::steady_timer keepAlive_{io_};
    // The open event streams; touched on the server's thread only.
    std::vector<std::weak_ptr<Session>> eventStreams_;
    std::thread thread_;
};

// One connection: requests read one after another, each answered before the
// next is read, until the peer closes, a limit is passed, or it turns into an
// event stream that lives as long as the page does.
class Server::Impl::Session : public std::enable_shared_from_this<Session> {
public:
    Session(Impl& server, tcp::socket socket) : server_(server), stream_(std::move(socket)) {
        ++server_.connections_;
        // A reload event is a few bytes: sent at once, not held back for the
        // acknowledgement of the last ones.
        beast::error_code ignored;
        stream_.socket().set_option(tcp::no_delay(true), ignored);
    }
    ~Session() {
        --server_.connections_;
        if (eventStream_) --server_.streams_;
    }

    void Read() {
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(server_.limits_.headerBytes));
        // Which body a request may have is known once its header is in.
        parser_->body_limit(std::numeric_limits<std::uint64_t>::max());
        stream_.expires_after(server_.limits_.requestTime);
        http::async_read_header(stream_, buffer_, *parser_,
                                [self = shared_from_this()](beast::error_code error, std::size_t) {
                                    self->OnHeader(error);
                                });
    }

    // Queues an event for an event stream.
    void Send(std::string event) {
        queue_.push_back(std::move(event));
        // A size of one means no write was under way. With more, the handler in WriteNext gets to
        // this event in turn, so two writes never overlap on the socket.
        if (queue_.size() == 1) WriteNext();
    }

private:
    void OnHeader(beast::error_code error) {
        // A request too large, too slow or malformed ends its connection.
        if (error) return Close();
        const std::size_t largest = server_.LargestBody(parser_->get());
        // The parser has weighed a stated length against no limit yet.
        if (const auto length = parser_->content_length(); length && *length > largest) {
            return DropOversized();
        }
        parser_->body_limit(largest);
        // A stated body comes in reads as large as it is: Beast's own are
        // 64 KiB each, and under Wine each costs tens of milliseconds.
        if (const auto length = parser_->content_length(); length && *length > buffer_.size()) {
            const std::size_t rest = static_cast<std::size_t>(*length) - buffer_.size();
            asio::async_read(
                stream_, buffer_.prepare(rest),
                [rest](beast::error_code error, std::size_t got) -> std::size_t {
                    return error || got >= rest ? 0 : rest - got;
                },
                [self = shared_from_this()](beast::error_code error, std::size_t got) {
                    self->buffer_.commit(got);
                    if (error) return self->Close();
                    self->ReadBody();
                });
            return;
        }
        ReadBody();
    }

    void ReadBody() {
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code error, std::size_t) {
                             self->OnRequest(error);
                         });
    }

    void DropOversized() {
        server_.DropOversized(parser_->get());
        Close();
    }

    void OnRequest(beast::error_code error) {
        if (error == http::error::body_limit) return DropOversized();
        if (error) return Close();
        const HttpRequest request = parser_->release();
        // A layout's megabytes are not kept for the connection's next requests.
        if (buffer_.capacity() > server_.limits_.bodyBytes) buffer_.shrink_to_fit();
        bool eventStream = false;
        Response response = server_.Respond(request, eventStream);
        if (eventStream) return BeginEventStream();
        const bool keepAlive =
            request.keep_alive() && response.result() != http::status::misdirected_request;
        response.keep_alive(keepAlive);
        auto shared = std::make_shared<Response>(std::move(response));
        http::async_write(
            stream_, *shared,
            [self = shared_from_this(), shared, keepAlive](beast::error_code error, std::size_t) {
                if (error || !keepAlive) return self->Close();
                self->Read();
            });
    }

    void BeginEventStream() {
        eventStream_ = true;
        ++server_.streams_;
        stream_.expires_never();
        server_.eventStreams_.push_back(weak_from_this());
        // The length is unknown: the stream ends when the connection closes.
        Send(
            "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nCache-Control: no-store\r\n"
            "Connection: close\r\n\r\nretry: 1000\n\n");
        if (!server_.Marks().empty()) Send(MarksEvent(server_.Marks()));
        // The page sends nothing more; a read ends when it goes away.
        stream_.socket().async_read_some(
            asio::buffer(sink_),
            [self = shared_from_this()](beast::error_code, std::size_t) { self->Close(); });
    }

    void WriteNext() {
        // The string being written stays at the front until its write ends, since the buffer only
        // points at it. Adding to the back of a deque leaves that reference valid.
        asio::async_write(stream_.socket(), asio::buffer(queue_.front()),
                          [self = shared_from_this()](beast::error_code error, std::size_t) {
                              if (error) return self->Close();
                              self->queue_.pop_front();
                              if (!self->queue_.empty()) self->WriteNext();
                          });
    }

    void Close() {
        beast::error_code ignored;
        // Closing makes the pending reads and writes finish with an error, and their handlers then
        // let go of the session. An event stream can come here twice, from its read and from a
        // write; the error codes are ignored, so the second call does nothing more.
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.socket().close(ignored);
    }

    Impl& server_;
    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    bool eventStream_ = false;
    std::deque<std::string> queue_;
    std::array<char, 1> sink_{};
};

Server::Impl::Impl(std::string prefix, ServerLimits limits)
    : prefix_(std::move(prefix)), limits_(limits) {
    beast::error_code error;
    // Port 0 lets the system choose; the number is read back from the acceptor once it is bound.
    const tcp::endpoint loopback(asio::ip::make_address_v4("127.0.0.1"), 0);
    acceptor_.open(loopback.protocol(), error);
    // Windows lets another program bind the same port unless told not to.
#ifdef _WIN32
    if (!error) {
        using exclusive = asio::detail::socket_option::boolean<SOL_SOCKET, SO_EXCLUSIVEADDRUSE>;
        acceptor_.set_option(exclusive(true), error);
    }
#endif
    // Each step runs only if the ones before it succeeded, so the exception carries the first
    // failure. The thread is not yet started when it is thrown.
    if (!error) acceptor_.bind(loopback, error);
    if (!error) acceptor_.listen(asio::socket_base::max_listen_connections, error);
    if (error) throw ServerError(error.message());
    port_ = acceptor_.local_endpoint().port();
    // The first accept and timer wait are queued before the thread starts, so run finds work at
    // once and does not return.
    Accept();
    KeepAlive();
    thread_ = std::thread([this] {
        // A handler that throws loses its connection, never the program.
        while (true) {
            try {
                // Returns normally once the destructor stops the context. After an exception, run
                // may be called again without a restart, and the remaining handlers go on.
                io_.run();
                return;
            } catch (...) {
            }
        }
    });
}

Server::Impl::~Impl() {
    // Handlers that have not run by now are dropped, not finished; the join waits for the one
    // running.
    io_.stop();
    if (thread_.joinable()) thread_.join();
}

void Server::Impl::Accept() {
    acceptor_.async_accept([this](beast::error_code error, tcp::socket socket) {
        if (error == asio::error::operation_aborted) return;
        if (!error) {
            // With a limit of 32, the 33rd connection is closed without an answer. Check and count
            // both happen on the server's thread, so no other accept comes between them.
            if (connections_ >= limits_.connections) {
                beast::error_code ignored;
                socket.close(ignored);
            } else {
                std::make_shared<Session>(*this, std::move(socket))->Read();
            }
        }
        Accept();
    });
}

void Server::Impl::KeepAlive() {
    keepAlive_.expires_after(limits_.keepAlive);
    keepAlive_.async_wait([this](beast::error_code error) {
        if (error) return;
        // A line starting with a colon is a comment in Server-Sent Events, so the page sees no
        // event. If the peer is gone, the write fails in time and closes the session.
        Broadcast(":\n\n");
        KeepAlive();
    });
}

void Server::Impl::Broadcast(std::string event) {
    // Sends and tidies in one pass: expired entries are erased, live ones each get their own copy
    // of the event.
    std::erase_if(eventStreams_, [&](const std::weak_ptr<Session>& weak) {
        const std::shared_ptr<Session> session = weak.lock();
        if (!session) return true;
        session->Send(event);
        return false;
    });
}

void Server::Impl::Take(const Report& report) {
    const auto arrived = std::chrono::steady_clock::now();
    if (const auto* load = std::get_if<LoadReport>(&report)) {
        const auto age = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double, std::milli>(load->ageMs));
        const std::lock_guard lock(reportMutex_);
        lastLoad_ = ReceivedLoad{*load, arrived - age};
        ++loadReports_;
    }
}

void Server::Impl::Take(std::variant<LayoutMessage, LayoutRefusal> layout) {
    {
        const std::lock_guard lock(reportMutex_);
        if (auto* message = std::get_if<LayoutMessage>(&layout)) {
            lastLayout_.message = std::make_shared<const LayoutMessage>(std::move(*message));
            lastLayout_.refusal.clear();
        } else {
            lastLayout_.refusal = std::move(std::get<LayoutRefusal>(layout).reason);
        }
        ++lastLayout_.count;
    }
    const std::lock_guard lock(listenerMutex_);
    const std::shared_ptr<const std::function<void()>> listener = layoutListener_;
    if (listener) (*listener)();
}

Response Server::Impl::Respond(const HttpRequest& request, bool& eventStream) {
    const std::shared_ptr<const ServedContent> content = Content();
    Answer answer = Route(RequestOf(request, request.body()), Site{port_, prefix_, content.get()});
    eventStream = answer.eventStream;
    if (answer.pageLoad) ++loads_;
    if (answer.report) Take(*answer.report);
    if (answer.layout) Take(std::move(*answer.layout));

    Response response;
    response.version(11);
    response.result(static_cast<http::status>(answer.status));
    response.set(http::field::cache_control, "no-store");
    if (answer.status == 405) {
        response.set(http::field::allow,
                     beast::string_view(answer.allow.data(), answer.allow.size()));
    }
    if (answer.status == 200) {
        response.set(http::field::content_type, answer.contentType);
        response.set("X-Content-Type-Options", "nosniff");
        // As a page opened from a file, it tells no other site where it came from.
        response.set("Referrer-Policy", "no-referrer");
        response.body() = std::move(answer.body);
    }
    // 204 has no body, nor a length.
    if (answer.status != 204) response.prepare_payload();
    if (request.method() == http::verb::head) response.body().clear();
    return response;
}

Server::Server(std::string prefix, ServerLimits limits)
    : impl_(std::make_unique<Impl>(std::move(prefix), limits)) {}

Server::~Server() = default;

std::uint16_t Server::Port() const {
    return impl_->port_;
}

const std::string& Server::Prefix() const {
    return impl_->prefix_;
}

std::string Server::PageAddress(const std::string& pageName) const {
    return "http://127.0.0.1:" + std::to_string(impl_->port_) + "/" + impl_->prefix_ + "/" +
           PercentEncoded(pageName);
}

void Server::Serve(ServedContent content) {
    impl_->Serve(std::move(content));
}

bool Server::Connected() const {
    return impl_->streams_ > 0;
}

std::uint64_t Server::Loads() const {
    return impl_->loads_;
}

void Server::Reload() {
    // Posted to the server's thread, which owns the streams.
    Impl* impl = impl_.get();
    // The raw pointer stays valid: the thread is joined before Impl's members go, and work not yet
    // run is dropped. Reload returns without waiting for the sends.
    impl->Post([impl] { impl->Broadcast("event: reload\ndata:\n\n"); });
}

std::optional<ReceivedLoad> Server::LastLoad() const {
    return impl_->LastLoad();
}

std::uint64_t Server::LoadReports() const {
    return impl_->loadReports_;
}

ReceivedLayout Server::LastLayout() const {
    return impl_->LastLayout();
}

void Server::SetLayoutListener(std::function<void()> listener) {
    impl_->SetLayoutListener(std::move(listener));
}

void Server::SendMarks(std::string json) {
    impl_->SendMarks(std::move(json));
}

std::string PercentEncoded(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // Made unsigned first, since a negative char would give a wrong index after the shift. The
        // byte E3 gives 14 and 3, so "%E3"; a space gives "%20".
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
            byte == '~' || byte == '/') {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

}  // namespace tintframe::live
