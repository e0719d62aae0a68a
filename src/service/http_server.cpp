/*
 * Accepts TCP connections, plain or TLS, and serves each in its own coroutine that reads requests
 * one at a time, passes them to the handler and writes either a whole response or a chunked event
 * stream. Each connection's record is held by its coroutines and known to the server only through
 * weak pointers, so stop() can close every open socket and cancel any stream in flight. Headers,
 * body and each write have their own deadline, and none applies while the handler runs. Oversized
 * or malformed requests get a JSON error, then a short drain before closing.
 */
#include "http_server.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include "common/log.h"
#include "request_headers.h"

namespace hueloom::service {

namespace beast = boost::beast;
using asio::use_awaitable;
using boost::system::error_code;

// tcp points into the serving coroutine's frame, which holds the only shared_ptrs, so a record
// that can still be locked has a live socket.
struct HttpServer::Connection {
    beast::tcp_stream* tcp = nullptr;
    LineStream* stream = nullptr;  // the answer being streamed, if any

    // Cancelling the stream first stops its upstream work; shutdown and close errors are ignored
    // because the peer may already be gone.
    void close() {
        if (stream != nullptr) stream->cancel();
        error_code ignored;
        tcp->socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        tcp->socket().close(ignored);
    }
};

namespace {

// Plain TCP has no closing handshake; TLS sends its close_notify.
asio::awaitable<void> closeGracefully(beast::tcp_stream& stream) {
    error_code ignored;
    // Only our sending side is shut: the peer learns no more data comes, while its unread bytes
    // can still arrive.
    stream.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    co_return;
}

asio::awaitable<void> closeGracefully(beast::ssl_stream<beast::tcp_stream>& stream) {
    // The close_notify exchange gets two seconds before the timer aborts it; its error is dropped
    // since the connection ends either way.
    beast::get_lowest_layer(stream).expires_after(std::chrono::seconds(2));
    error_code ignored;
    co_await stream.async_shutdown(asio::redirect_error(use_awaitable, ignored));
}

// After refusing a body we did not read, the client may still be sending it.
// Closing at once would reset the connection and could destroy our answer in
// flight, so read and drop what comes for a short while first.
asio::awaitable<void> drainBriefly(beast::tcp_stream& tcp) {
    error_code error;
    // If this shutdown fails, the error skips the drain loop altogether.
    tcp.socket().shutdown(asio::ip::tcp::socket::shutdown_send, error);
    tcp.expires_after(std::chrono::seconds(2));
    std::array<char, 16 * 1024> scrap{};
    std::size_t drained = 0;
    constexpr std::size_t kMaxDrainBytes = 64u * 1024u * 1024u;
    // Reading ends at the first error, which includes the two-second deadline, or at 64 MiB, which
    // bounds what a fast client can make us read.
    while (!error && drained < kMaxDrainBytes) {
        drained += co_await tcp.async_read_some(asio::buffer(scrap), asio::redirect_error(use_awaitable, error));
    }
}

std::string clientAddressOf(const Request& request, beast::tcp_stream& tcp, bool behindProxy) {
    if (behindProxy) {
        // X-Forwarded-For is believed only behind a proxy; when it yields no client, the socket's
        // peer address is used.
        if (auto client = forwardedClient(request["X-Forwarded-For"])) return std::move(*client);
    }
    error_code error;
    const auto endpoint = tcp.socket().remote_endpoint(error);
    return error ? std::string("unknown") : endpoint.address().to_string();
}

}  // namespace

Response jsonResponse(http::status status, std::string body, unsigned version) {
    Response response{status, version};
    response.set(http::field::content_type, "application/json");
    response.set(http::field::cache_control, "no-store");
    response.body() = std::move(body);
    response.prepare_payload();
    return response;
}

Response errorResponse(http::status status, std::string_view code, unsigned version) {
    // Codes are fixed words of ours, never user text: no escaping needed.
    return jsonResponse(status, "{\"error\":\"" + std::string(code) + "\"}", version);
}

HttpServer::HttpServer(asio::io_context& io, const ServiceConfig& config, Handler handler)
    : io_(io), config_(config), handler_(std::move(handler)), acceptor_(io) {
    if (config_.usesTls()) {
        tls_.emplace(asio::ssl::context::tls_server);
        // SSLv2/v3 and TLS 1.0/1.1 are refused, leaving TLS 1.2 and later.
        tls_->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                          asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1);
        try {
            tls_->use_certificate_chain_file(config_.tlsCertificate.string());
            tls_->use_private_key_file(config_.tlsKey.string(), asio::ssl::context::pem);
        } catch (const boost::system::system_error& error) {
            throw std::runtime_error("cannot load the TLS certificate or key (" + config_.tlsCertificate.string() +
                                     ", " + config_.tlsKey.string() + "): " + error.what());
        }
    }
    const asio::ip::tcp::endpoint endpoint(asio::ip::make_address(config_.listenAddress), config_.port);
    try {
        acceptor_.open(endpoint.protocol());
        // Lets a restarted service bind while old connections on the port linger in TIME_WAIT.
        acceptor_.set_option(asio::socket_base::reuse_address(true));
        acceptor_.bind(endpoint);
        acceptor_.listen(asio::socket_base::max_listen_connections);
    } catch (const boost::system::system_error& error) {
        throw std::runtime_error("cannot listen on " + config_.listenAddress + ":" + std::to_string(config_.port) +
                                 ": " + error.code().message());
    }
    // Read back from the socket so that port 0 in the configuration reports the port the system
    // chose.
    port_ = acceptor_.local_endpoint().port();
}

HttpServer::~HttpServer() = default;

void HttpServer::start() { asio::co_spawn(io_, acceptLoop(), asio::detached); }

void HttpServer::stop() {
    // The flag is set before the acceptor closes, so the accept loop, woken with an error, ends
    // instead of logging and going on.
    stopping_ = true;
    error_code ignored;
    acceptor_.close(ignored);
    for (auto& weak : connections_) {
        if (auto connection = weak.lock()) connection->close();
    }
    connections_.clear();
}

asio::awaitable<void> HttpServer::acceptLoop() {
    while (!stopping_) {
        error_code error;
        auto socket = co_await acceptor_.async_accept(asio::redirect_error(use_awaitable, error));
        if (error) {
            if (stopping_ || error == asio::error::operation_aborted) co_return;
            // Out of file descriptors and the like: note it and go on accepting.
            log::write("HttpServer: accept failed: " + error.message());
            continue;
        }
        // Small streamed chunks leave at once; a failure of this option is ignored.
        socket.set_option(asio::ip::tcp::no_delay(true), error);
        if (tls_) {
            asio::co_spawn(io_, serveTls(std::move(socket)), asio::detached);
        } else {
            asio::co_spawn(io_, servePlain(std::move(socket)), asio::detached);
        }
        // Forget connections that have ended, so the list stays as long as the open ones.
        connections_.remove_if([](const std::weak_ptr<Connection>& weak) { return weak.expired(); });
    }
}

asio::awaitable<void> HttpServer::servePlain(asio::ip::tcp::socket socket) {
    beast::tcp_stream stream(std::move(socket));
    auto connection = std::make_shared<Connection>();
    connection->tcp = &stream;
    try {
        co_await serve(stream, connection);
    } catch (const std::exception&) {
        // A client that went away mid-answer: nothing to tell anyone.
    }
}

asio::awaitable<void> HttpServer::serveTls(asio::ip::tcp::socket socket) {
    beast::ssl_stream<beast::tcp_stream> stream(std::move(socket), *tls_);
    auto connection = std::make_shared<Connection>();
    connection->tcp = &beast::get_lowest_layer(stream);
    try {
        // The TLS handshake counts against the header timeout.
        connection->tcp->expires_after(config_.headerTimeout);
        co_await stream.async_handshake(asio::ssl::stream_base::server, use_awaitable);
        co_await serve(stream, connection);
    } catch (const std::exception&) {
    }
}

template <typename Stream>
asio::awaitable<void> HttpServer::serve(Stream& stream, std::shared_ptr<Connection> connection) {
    // A connection accepted as stop() runs is dropped before it is registered.
    if (stopping_) co_return;
    connections_.push_back(connection);
    beast::tcp_stream& tcp = *connection->tcp;
    beast::flat_buffer buffer;
    for (;;) {
        http::request_parser<http::string_body> parser;
        parser.body_limit(config_.maxBodyBytes);
        parser.header_limit(kMaxHeaderBytes);

        error_code error;
        tcp.expires_after(config_.headerTimeout);
        co_await http::async_read_header(stream, buffer, parser, asio::redirect_error(use_awaitable, error));
        if (error == http::error::body_limit) {
            // The declared length alone is over the limit.
            auto refusal = errorResponse(http::status::payload_too_large, "too_large");
            co_await http::async_write(stream, refusal, asio::redirect_error(use_awaitable, error));
            co_await drainBriefly(tcp);
            co_return;
        }
        // A client closing between requests, idling past the header timeout, or stop() aborting
        // the read ends the connection silently.
        if (error == http::error::end_of_stream || error == beast::error::timeout ||
            error == asio::error::operation_aborted || error == asio::error::eof) {
            co_return;
        }
        if (error) {
            auto refusal = errorResponse(http::status::bad_request, "bad_request");
            refusal.keep_alive(false);
            co_await http::async_write(stream, refusal, asio::redirect_error(use_awaitable, error));
            co_await drainBriefly(tcp);
            co_return;
        }
        // 100-continue is sent only after the headers passed the limits, so a client waiting for
        // it never sends an over-limit body.
        if (beast::iequals(parser.get()[http::field::expect], "100-continue")) {
            http::response<http::empty_body> goOn{http::status::continue_, parser.get().version()};
            tcp.expires_after(kWriteTimeout);
            co_await http::async_write(stream, goOn, use_awaitable);
        }
        tcp.expires_after(config_.bodyTimeout);
        // Continues with the same parser, now reading only the body; any error other than the size
        // limit ends the connection without an answer.
        co_await http::async_read(stream, buffer, parser, asio::redirect_error(use_awaitable, error));
        if (error == http::error::body_limit) {
            auto refusal = errorResponse(http::status::payload_too_large, "too_large");
            co_await http::async_write(stream, refusal, asio::redirect_error(use_awaitable, error));
            co_await drainBriefly(tcp);
            co_return;
        }
        if (error) co_return;
        // No deadline while the handler works, which may take long.
        tcp.expires_never();

        Request request = parser.release();
        const RequestContext context{clientAddressOf(request, tcp, config_.behindProxy)};
        const bool keepAlive = request.keep_alive();
        Reply reply;
        try {
            reply = co_await handler_(request, context);
        } catch (const std::exception& failure) {
            log::write(std::string("HttpServer: handler failed: ") + failure.what());
            // A handler exception becomes a 500 and the connection stays usable.
            reply.response = errorResponse(http::status::internal_server_error, "internal_error", request.version());
            reply.stream.reset();
        }
        // After stop() nothing more is written.
        if (stopping_) co_return;

        if (!reply.stream) {
            reply.response.keep_alive(keepAlive);
            reply.response.prepare_payload();
            tcp.expires_after(kWriteTimeout);
            co_await http::async_write(stream, reply.response, use_awaitable);
        } else {
            // Streamed answers always carry status 200 as a chunked event stream, each line from
            // next() one chunk.
            http::response<http::empty_body> head{http::status::ok, request.version()};
            head.set(http::field::content_type, "text/event-stream; charset=utf-8");
            head.set(http::field::cache_control, "no-store");
            head.keep_alive(keepAlive);
            head.chunked(true);
            http::response_serializer<http::empty_body> serializer{head};
            tcp.expires_after(kWriteTimeout);
            co_await http::async_write_header(stream, serializer, use_awaitable);
            // Published so stop() can cancel the stream; Forget is declared after reply, so on any
            // exit the pointer is cleared before the stream it points to is destroyed.
            connection->stream = reply.stream.get();
            struct Forget {
                Connection& connection;
                ~Forget() { connection.stream = nullptr; }
            } forget{*connection};
            try {
                while (auto line = co_await reply.stream->next()) {
                    if (stopping_) co_return;
                    // Each chunk gets its own write deadline, so a client that stops reading is
                    // cut off after kWriteTimeout.
                    tcp.expires_after(kWriteTimeout);
                    // Named, not a temporary inside the co_await (see offload.h).
                    const auto chunk = http::make_chunk(asio::buffer(*line));
                    co_await asio::async_write(stream, chunk, use_awaitable);
                }
            } catch (const boost::system::system_error&) {
                // The client is gone (a failed write): stop the stream's upstream work.
                reply.stream->cancel();
                // Rethrown so servePlain or serveTls catches it and the connection ends.
                throw;
            }
            if (stopping_) co_return;
            tcp.expires_after(kWriteTimeout);
            const auto lastChunk = http::make_chunk_last();
            // The last chunk ends the chunked body, so a kept-alive connection can read its next
            // request.
            co_await asio::async_write(stream, lastChunk, use_awaitable);
        }
        if (!keepAlive) {
            // The overload matching the stream's type is chosen: a half-close for plain TCP,
            // close_notify for TLS.
            co_await closeGracefully(stream);
            co_return;
        }
    }
}

}  // namespace hueloom::service
