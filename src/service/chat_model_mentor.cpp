/*
 * Sends each mentor request to an OpenAI-compatible chat endpoint and turns its streamed answer
 * into output lines. answer() builds an UpstreamAnswer, which connects only when its first next()
 * is awaited. It then resolves, connects, posts the JSON body from chatCompletionBody and reads
 * the header. Later calls read the body in 4096-byte pieces, split it into event-stream lines and
 * queue "text", "done" or "error" lines in pending_. Once finished_ is set, no more is read. The
 * URL and key file are parsed once in the constructor, so a bad configuration fails at start-up.
 */
#include "chat_model_mentor.h"

#include <deque>
#include <fstream>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "common/log.h"

namespace hueloom::service {

namespace beast = boost::beast;
using asio::use_awaitable;

namespace {

constexpr const char* kSystemPrompt =
    "You are Hueloom's painting mentor: an experienced oil painter who teaches colour mixing from tube paints. "
    "Answer briefly and concretely, in a painter's words, naming paints from the painter's palette and giving "
    "proportions. ΔE values are OkLab distances: below 0.02 a match is very close, above 0.05 it is clearly off. "
    "The painter's current screen, as JSON (picked colour \"hex\", \"palette\" paint names, the shown \"recipe\" "
    "with its paints and ΔE, focus switches):\n";

constexpr const char* kUnseenPicture =
    "\n\n(The painter attached a picture of the painting, but this model cannot see images: say so and ask them to "
    "describe it.)";

// An empty path means no key, so no Authorization header is sent. Only the first line of the file
// counts, with trailing carriage returns and spaces removed.
std::string readKey(const std::filesystem::path& file) {
    if (file.empty()) return {};
    std::ifstream in(file);
    std::string key;
    if (!in || !std::getline(in, key)) throw ConfigError("cannot read the chat model's key file " + file.string());
    while (!key.empty() && (key.back() == '\r' || key.back() == ' ')) key.pop_back();
    return key;
}

class UpstreamAnswer : public LineStream {
public:
    UpstreamAnswer(const ChatModelConfig& config, const UpstreamAddress& address, const std::string& apiKey,
                   MentorRequest request)
        : address_(address), apiKey_(apiKey), body_(chatCompletionBody(config, request).dump()) {}

    // Each call loops until at least one line is queued or the answer has finished. Any exception,
    // a timeout included, becomes a single "error" line through fail(), so callers see failures as
    // lines and never as exceptions.
    asio::awaitable<std::optional<std::string>> next() override {
        while (pending_.empty() && !finished_) {
            try {
                if (!stream_) {
                    co_await open();
                } else {
                    co_await readMore();
                }
            } catch (const std::exception& error) {
                // After cancel() has closed the stream, the resulting failure is expected and is
                // not logged.
                if (!cancelled_) log::write(std::string("ChatModelMentor: upstream failed: ") + error.what());
                fail();
            }
        }
        if (pending_.empty()) co_return std::nullopt;
        auto line = std::move(pending_.front());
        pending_.pop_front();
        co_return line;
    }

    // Closing the stream aborts whatever read or connect next() is awaiting.
    void cancel() override {
        cancelled_ = true;
        if (stream_) stream_->close();
    }

private:
    asio::awaitable<void> open() {
        auto executor = co_await asio::this_coro::executor;
        stream_.emplace(executor);
        asio::ip::tcp::resolver resolver(executor);
        const auto endpoints = co_await resolver.async_resolve(address_.host, address_.port, use_awaitable);
        // The connect timeout covers only connecting. Writing the request and every later read run
        // under kPieceTimeout, which is re-armed before each read.
        stream_->expires_after(ChatModelMentor::kConnectTimeout);
        co_await stream_->async_connect(endpoints, use_awaitable);

        http::request<http::string_body> request{http::verb::post, address_.path + "/chat/completions", 11};
        request.set(http::field::host, address_.host);
        request.set(http::field::content_type, "application/json");
        request.set(http::field::accept, "text/event-stream");
        if (!apiKey_.empty()) request.set(http::field::authorization, "Bearer " + apiKey_);
        request.body() = body_;
        request.prepare_payload();
        co_await http::async_write(*stream_, request, use_awaitable);

        parser_.emplace();
        // The answer's length is not limited, because a streamed answer only ends with the model.
        parser_->body_limit(boost::none);
        stream_->expires_after(ChatModelMentor::kPieceTimeout);
        co_await http::async_read_header(*stream_, buffer_, *parser_, use_awaitable);
        // A status other than 200 finishes the answer with an error line, so next() never reads
        // its body.
        if (parser_->get().result() != http::status::ok) {
            log::write("ChatModelMentor: upstream answered " + std::to_string(parser_->get().result_int()));
            fail();
        }
    }

    asio::awaitable<void> readMore() {
        if (parser_->is_done()) {
            endOfBody();
            co_return;
        }
        char chunk[4096];
        // buffer_body writes into the local chunk and counts down body().size, so 4096 minus the
        // remaining size is what arrived.
        parser_->get().body().data = chunk;
        parser_->get().body().size = sizeof chunk;
        boost::system::error_code error;
        stream_->expires_after(ChatModelMentor::kPieceTimeout);
        co_await http::async_read_some(*stream_, buffer_, *parser_, asio::redirect_error(use_awaitable, error));
        // need_buffer only means the chunk is full, which is not a failure.
        if (error == http::error::need_buffer) error = {};
        if (error) throw boost::system::system_error(error);
        const std::size_t received = sizeof chunk - parser_->get().body().size;
        unread_.append(chunk, received);
        std::size_t end;
        // Lines are cut at '\n' and a trailing '\r' is dropped. The loop stops at finish, so
        // anything after "[DONE]" is left unread.
        while (!finished_ && (end = unread_.find('\n')) != std::string::npos) {
            auto line = unread_.substr(0, end);
            unread_.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            takeLine(line);
        }
    }

    // One line of the model's event stream.
    void takeLine(const std::string& line) {
        // Only "data:" lines carry content. Comment lines, event names and blank separators are
        // skipped. From "data: {...}", one space after the colon is removed.
        if (!line.starts_with("data:")) return;
        auto payload = line.substr(5);
        if (!payload.empty() && payload.front() == ' ') payload.erase(0, 1);
        if (payload == "[DONE]") {
            pending_.push_back(dataLine({{"done", true}}));
            finish();
            return;
        }
        // Parsing without exceptions turns malformed JSON into a discarded value, which is skipped
        // like any non-object.
        const auto piece = nlohmann::json::parse(payload, nullptr, false);
        if (piece.is_discarded() || !piece.is_object()) return;
        if (piece.contains("error")) {
            log::write("ChatModelMentor: upstream reported an error");
            fail();
            return;
        }
        const auto choices = piece.find("choices");
        // Only the first choice's delta.content is used, and an empty string queues nothing.
        if (choices == piece.end() || !choices->is_array() || choices->empty()) return;
        const auto& choice = (*choices)[0];
        if (const auto delta = choice.find("delta"); delta != choice.end() && delta->is_object()) {
            if (const auto content = delta->find("content"); content != delta->end() && content->is_string() &&
                                                             !content->get_ref<const std::string&>().empty()) {
                pending_.push_back(dataLine({{"text", *content}}));
            }
        }
    }

    void endOfBody() {
        // A stream that ends without its "[DONE]" was cut off: the answer is incomplete.
        if (!unread_.empty()) takeLine(unread_);
        if (!finished_) fail();
    }

    void fail() {
        pending_.push_back(dataLine({{"error", "ai_unavailable"}}));
        finish();
    }

    // Shutdown errors are ignored, since the connection is closed either way.
    void finish() {
        finished_ = true;
        if (stream_) {
            boost::system::error_code ignored;
            stream_->socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
            stream_->close();
        }
    }

    UpstreamAddress address_;
    std::string apiKey_;
    std::string body_;
    std::optional<beast::tcp_stream> stream_;
    beast::flat_buffer buffer_;
    std::optional<http::response_parser<http::buffer_body>> parser_;
    std::string unread_;
    std::deque<std::string> pending_;
    bool finished_ = false;
    bool cancelled_ = false;
};

}  // namespace

UpstreamAddress parseUpstreamUrl(const std::string& url) {
    constexpr std::string_view kScheme = "http://";
    if (!url.starts_with(kScheme)) throw ConfigError("chat model url \"" + url + "\" must start with http://");
    auto rest = url.substr(kScheme.size());
    const auto slash = rest.find('/');
    std::string hostPort = rest.substr(0, slash);
    std::string path = slash == std::string::npos ? "" : rest.substr(slash);
    while (!path.empty() && path.back() == '/') path.pop_back();
    UpstreamAddress address{hostPort, "80", path};
    // Brackets keep the colons inside an IPv6 address from being read as a port separator. Without
    // ":port" after "]", the port stays 80.
    if (!hostPort.empty() && hostPort.front() == '[') {
        const auto close = hostPort.find(']');
        if (close == std::string::npos) throw ConfigError("chat model url \"" + url + "\" has a broken IPv6 address");
        address.host = hostPort.substr(1, close - 1);
        if (close + 1 < hostPort.size() && hostPort[close + 1] == ':') address.port = hostPort.substr(close + 2);
    } else if (const auto colon = hostPort.rfind(':'); colon != std::string::npos) {
        address.host = hostPort.substr(0, colon);
        address.port = hostPort.substr(colon + 1);
    }
    if (address.host.empty() || address.port.empty()) throw ConfigError("chat model url \"" + url + "\" has no host");
    return address;
}

nlohmann::json chatCompletionBody(const ChatModelConfig& config, const MentorRequest& request) {
    auto context = request.context;
    context.erase("image");  // the picture goes as an image input, never as text
    nlohmann::json messages = nlohmann::json::array();
    messages.push_back({{"role", "system"}, {"content", kSystemPrompt + context.dump()}});
    // Every message except the last is copied with its role. The final user turn is rebuilt from
    // request.question(), and with one message or none the loop adds nothing.
    for (std::size_t i = 0; i + 1 < request.messages.size(); ++i) {
        messages.push_back({{"role", request.messages[i].role}, {"content", request.messages[i].content}});
    }
    const auto image = request.image();
    // A model that accepts images gets the picture as a JPEG data URL next to the question.
    // Otherwise a note that the picture cannot be seen is appended to the question.
    if (image && config.acceptsImages) {
        messages.push_back({{"role", "user"},
                            {"content", nlohmann::json::array({
                                            {{"type", "text"}, {"text", request.question()}},
                                            {{"type", "image_url"},
                                             {"image_url", {{"url", "data:image/jpeg;base64," + *image}}}},
                                        })}});
    } else {
        messages.push_back({{"role", "user"}, {"content", request.question() + (image ? kUnseenPicture : "")}});
    }
    // "stream": true asks for the event stream that UpstreamAnswer reads line by line.
    return {{"model", config.model}, {"stream", true}, {"messages", std::move(messages)}};
}

ChatModelMentor::ChatModelMentor(ChatModelConfig config)
    : config_(std::move(config)), address_(parseUpstreamUrl(config_.url)), apiKey_(readKey(config_.keyFile)) {}

std::unique_ptr<LineStream> ChatModelMentor::answer(MentorRequest request) {
    return std::make_unique<UpstreamAnswer>(config_, address_, apiKey_, std::move(request));
}

}  // namespace hueloom::service
