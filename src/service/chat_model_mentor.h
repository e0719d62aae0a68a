#pragma once
// The mentor through a chat model the studio runs: an OpenAI-compatible
// chat-completions endpoint (llama.cpp's server, Ollama, ...) over plain
// HTTP. The conversation goes up with a painting-mentor system prompt that
// carries the screen's context; the model's pieces come back as they arrive
// and go out at once as "text" lines. An upstream failure becomes an "error"
// line; a client that goes away closes the upstream connection.
#include <string>

#include "mentor_responder.h"
#include "service_config.h"

namespace hueloom::service {

struct UpstreamAddress {
    std::string host;
    std::string port;
    std::string path;  // the base path, e.g. "/v1"
};

// "http://host[:port][/path]" → its parts; ConfigError for anything else
// (https included: put a local TLS-terminating proxy in front if needed).
UpstreamAddress parseUpstreamUrl(const std::string& url);

// The request body sent to the chat model for one mentor request.
nlohmann::json chatCompletionBody(const ChatModelConfig& config, const MentorRequest& request);

class ChatModelMentor : public MentorResponder {
public:
    // How long connecting, and then waiting for each piece, may take.
    static constexpr std::chrono::seconds kConnectTimeout{10};
    static constexpr std::chrono::seconds kPieceTimeout{120};

    explicit ChatModelMentor(ChatModelConfig config);
    std::unique_ptr<LineStream> answer(MentorRequest request) override;

private:
    ChatModelConfig config_;
    UpstreamAddress address_;
    std::string apiKey_;
};

}  // namespace hueloom::service
