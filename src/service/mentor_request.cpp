/*
 * Checks a mentor body and turns it into a MentorRequest. It takes either a full conversation in
 * "messages" or a lone "question", which becomes a single user turn. It then requires the last
 * turn to hold non-blank text and keeps the context object as sent, so that image() and other
 * readers can read it later.
 */
#include "mentor_request.h"

namespace hueloom::service {

std::optional<std::string> MentorRequest::image() const {
    const auto found = context.find("image");
    // An empty image string counts as no image.
    if (found == context.end() || !found->is_string() || found->get_ref<const std::string&>().empty()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

std::optional<MentorRequest> readMentorRequest(const nlohmann::json& body) {
    MentorRequest request;
    // When "messages" is present it decides alone, and any "question" key is ignored; an empty
    // array is refused.
    if (const auto messages = body.find("messages"); messages != body.end()) {
        if (!messages->is_array() || messages->empty()) return std::nullopt;
        for (const auto& message : *messages) {
            if (!message.is_object()) return std::nullopt;
            const auto role = message.find("role");
            const auto content = message.find("content");
            if (role == message.end() || content == message.end() || !role->is_string() || !content->is_string()) {
                return std::nullopt;
            }
            const auto& roleText = role->get_ref<const std::string&>();
            if (roleText != "user" && roleText != "assistant") return std::nullopt;
            request.messages.push_back({roleText, content->get<std::string>()});
        }
        // A conversation whose last turn is the assistant's is refused.
        if (request.messages.back().role != "user") return std::nullopt;
    } else {
        const auto question = body.find("question");
        if (question == body.end() || !question->is_string()) return std::nullopt;
        request.messages.push_back({"user", question->get<std::string>()});
    }
    // messages is non-empty here, so question() is defined; text made only of spaces, tabs and
    // line breaks is refused.
    if (request.question().find_first_not_of(" \t\r\n") == std::string::npos) return std::nullopt;
    // A null context is treated like a missing one, leaving the default empty object.
    if (const auto context = body.find("context"); context != body.end() && !context->is_null()) {
        if (!context->is_object()) return std::nullopt;
        request.context = *context;
    }
    return request;
}

}  // namespace hueloom::service
