/*
 * Reads the e-mail and password from a login body, accepting any strings, empty ones included, and
 * ignoring other keys; anything other than an object yields nothing.
 */
#include "login_request.h"

namespace hueloom::service {

std::optional<LoginRequest> readLoginRequest(const nlohmann::json& body) {
    if (!body.is_object()) return std::nullopt;
    const auto email = body.find("email");
    const auto password = body.find("password");
    if (email == body.end() || password == body.end() || !email->is_string() || !password->is_string()) {
        return std::nullopt;
    }
    return LoginRequest{email->get<std::string>(), password->get<std::string>()};
}

}  // namespace hueloom::service
