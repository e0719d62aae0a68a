#include "json_body.h"

namespace hueloom::service {

int jsonNestingDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

std::optional<nlohmann::json> parseJsonObject(std::string_view body) {
    // nlohmann's parser takes a NUL byte for the end of the text, so what
    // follows one would be accepted unread. JSON has no raw NUL anywhere.
    if (body.find('\0') != std::string_view::npos) return std::nullopt;
    if (jsonNestingDepth(body, kMaxJsonDepth) > kMaxJsonDepth) return std::nullopt;
    auto document = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded() || !document.is_object()) return std::nullopt;
    return document;
}

}  // namespace hueloom::service
