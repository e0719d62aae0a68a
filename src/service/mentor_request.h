#pragma once
// The body of POST /mentor as the application sends it: "stream", then the
// conversation ("messages", ending with the new question) or the lone
// "question", and the "context" object of the main screen (hex, palette,
// recipe, focus switches; an "image" for a critique).
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hueloom::service {

struct ChatTurn {
    std::string role;  // "user" or "assistant"
    std::string content;
};

struct MentorRequest {
    std::vector<ChatTurn> messages;  // the whole conversation, the question last
    nlohmann::json context = nlohmann::json::object();
    const std::string& question() const { return messages.back().content; }
    // The critique's picture (base64 JPEG), when the context carries one.
    std::optional<std::string> image() const;
};

// Nothing when the body does not have this form: no question, a message
// without text, a role other than "user" or "assistant", a conversation that
// does not end with the user's turn, or a context that is not an object.
std::optional<MentorRequest> readMentorRequest(const nlohmann::json& body);

}  // namespace hueloom::service
