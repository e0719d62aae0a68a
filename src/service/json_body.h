#pragma once
// Request bodies are JSON objects, read with a nesting limit: nlohmann's
// parser recurses once per level, so a body of a million "[" would otherwise
// exhaust the stack long before the size limit is reached.
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace hueloom::service {

inline constexpr int kMaxJsonDepth = 32;

// How deeply arrays and objects nest in `text` (strings skipped), stopping
// early once `limit` is exceeded.
int jsonNestingDepth(std::string_view text, int limit);

// The body as a JSON object; nothing when it is not valid JSON (a NUL byte
// anywhere included), not an object, or nests deeper than kMaxJsonDepth.
std::optional<nlohmann::json> parseJsonObject(std::string_view body);

}  // namespace hueloom::service
