#pragma once
// The body of POST /auth/login: {"email": text, "password": text}; other
// keys are ignored.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace hueloom::service {

struct LoginRequest {
    std::string email;
    std::string password;
};

// Nothing when either key is missing or not text.
std::optional<LoginRequest> readLoginRequest(const nlohmann::json& body);

}  // namespace hueloom::service
