#pragma once
// The request header values the service reads beyond what Beast parses:
// the bearer token and the client behind a reverse proxy.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hueloom::service {

// The most a request's head (request line and header fields) may take.
inline constexpr std::uint32_t kMaxRequestHeaderBytes = 16 * 1024;

// "Authorization: Bearer <token>" → the token; nothing for any other form.
std::optional<std::string> bearerToken(std::string_view authorizationHeader);

// The client address a reverse proxy reports in "X-Forwarded-For": the last
// entry of the list (the proxy appends the address it saw last; anything
// before it came from the client and may be forged), without the spaces
// around it. Nothing when the header is empty or its last entry is.
std::optional<std::string> forwardedClient(std::string_view forwardedForHeader);

}  // namespace hueloom::service
