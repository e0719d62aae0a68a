/*
 * Parses two header values with string_view: the bearer token from Authorization and the last
 * address from X-Forwarded-For. Both only slice and trim their input, and give nothing when no
 * usable text remains.
 */
#include "request_headers.h"

#include "palette_mixer/paint_identification.h"

namespace hueloom::service {

namespace {

std::string_view trimmedSpaces(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<std::string> bearerToken(std::string_view header) {
    constexpr std::string_view kScheme = "Bearer ";
    // A header no longer than "Bearer " cannot carry a token.
    if (header.size() <= kScheme.size()) return std::nullopt;
    // The scheme name is case-insensitive in HTTP.
    if (palette_mixer::lowerCased(header.substr(0, kScheme.size())) != "bearer ") return std::nullopt;
    auto token = header.substr(kScheme.size());
    while (!token.empty() && token.front() == ' ') token.remove_prefix(1);
    while (!token.empty() && token.back() == ' ') token.remove_suffix(1);
    if (token.empty()) return std::nullopt;
    return std::string(token);
}

std::optional<std::string> forwardedClient(std::string_view header) {
    const auto comma = header.rfind(',');
    const auto last = trimmedSpaces(comma == std::string_view::npos ? header : header.substr(comma + 1));
    if (last.empty()) return std::nullopt;
    return std::string(last);
}

}  // namespace hueloom::service
