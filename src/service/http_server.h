#pragma once
// The listening side of hueloom-service, on Boost.Beast: every connection is
// a coroutine on one I/O thread, so an idle or slow client costs a socket and
// a few kilobytes, never a thread. Each request head must arrive within the
// header time-out and its body within the body time-out as a whole (a client
// sending one byte a second is cut off when its time is up, however it
// dribbles); bodies over the size limit get 413. Handlers get the whole
// request and answer with a response or with a stream of lines, sent as
// chunks as they are produced.
//
// TLS with the configured certificate and key, else plain HTTP.
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <utility>  // before Asio: its awaitable needs std::exchange

#include <boost/asio/awaitable.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>

#include "request_headers.h"
#include "service_config.h"

namespace hueloom::service {

namespace asio = boost::asio;
namespace http = boost::beast::http;

using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;

// The lines of a streamed answer, produced one at a time.
class LineStream {
public:
    virtual ~LineStream() = default;
    // The next line to send (with its line feeds), or nothing at the end.
    // Exceptions end the answer: what was sent stays sent.
    virtual asio::awaitable<std::optional<std::string>> next() = 0;
    // Called on the I/O thread when the service stops or the client is gone:
    // abandon upstream work so that a pending `next` returns soon.
    virtual void cancel() {}
};

struct Reply {
    Response response;
    // When set, the answer is 200 "text/event-stream" in chunks, one per line;
    // `response` is then unused.
    std::unique_ptr<LineStream> stream;
};

struct RequestContext {
    std::string clientAddress;  // the peer, or the proxy's X-Forwarded-For client when behind one
};

using Handler = std::function<asio::awaitable<Reply>(Request&, const RequestContext&)>;

class HttpServer {
public:
    // How long one write may take before the client counts as gone.
    static constexpr std::chrono::seconds kWriteTimeout{30};
    static constexpr std::uint32_t kMaxHeaderBytes = kMaxRequestHeaderBytes;

    // Binds and listens at once (throws std::runtime_error naming the
    // address when that fails); accepting starts with `start`.
    HttpServer(asio::io_context& io, const ServiceConfig& config, Handler handler);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    void start();
    // The bound port (the real one when the configuration asked for 0).
    std::uint16_t port() const { return port_; }
    // Stops accepting and closes every open connection and stream. Call on
    // the I/O thread (post it there).
    void stop();

    struct Connection;

private:
    asio::awaitable<void> acceptLoop();
    template <typename Stream>
    asio::awaitable<void> serve(Stream& stream, std::shared_ptr<Connection> connection);
    asio::awaitable<void> servePlain(asio::ip::tcp::socket socket);
    asio::awaitable<void> serveTls(asio::ip::tcp::socket socket);

    asio::io_context& io_;
    ServiceConfig config_;
    Handler handler_;
    asio::ip::tcp::acceptor acceptor_;
    std::optional<asio::ssl::context> tls_;
    std::uint16_t port_ = 0;
    bool stopping_ = false;
    std::list<std::weak_ptr<Connection>> connections_;
};

// A JSON error body {"error": code} with the given status.
Response errorResponse(http::status status, std::string_view code, unsigned version = 11);
// A JSON body with the given status.
Response jsonResponse(http::status status, std::string body, unsigned version = 11);

}  // namespace hueloom::service
