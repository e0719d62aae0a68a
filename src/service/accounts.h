#pragma once
// Sign-in, sign-out, deletion and the token check, on an AccountStore: what
// the /auth paths and the command line's `account` subcommands do, without
// HTTP. Password work is slow on purpose (Argon2id), so `login` and
// `addAccount` belong on a worker thread, never on the I/O thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "account_store.h"
#include "login_limiter.h"

namespace hueloom::service {

// Seconds since 1970; tests hand in their own to move time on.
using Clock = std::function<std::int64_t()>;
std::int64_t systemSeconds();

struct LoginOutcome {
    enum class Kind { SignedIn, InvalidCredentials, TooManyAttempts };
    Kind kind = Kind::InvalidCredentials;
    std::string token;             // SignedIn: shown to the client once, stored only as its digest
    Account account;               // SignedIn
    std::int64_t retryAfterSeconds = 0;  // TooManyAttempts
};

class Accounts {
public:
    static constexpr std::int64_t kTokenLifetimeSeconds = 90LL * 24 * 60 * 60;
    static constexpr std::size_t kMaxPasswordBytes = 1024;  // Argon2 would take more; nobody types more
    static constexpr std::size_t kMinPasswordBytes = 8;

    Accounts(AccountStore& store, Clock clock = systemSeconds);

    // Throws AccountExistsError, or std::invalid_argument for an e-mail
    // without "@" or a password shorter than 8 or longer than 1024 bytes.
    Account addAccount(const std::string& email, const std::string& password);
    LoginOutcome login(const std::string& email, const std::string& password, const std::string& clientAddress);
    // The account a bearer token signs in, or nothing (unknown, expired or revoked).
    std::optional<Account> authenticate(const std::string& token);
    void logout(const std::string& token);
    bool deleteAccount(const std::string& accountId);

    AccountStore& store() { return store_; }

private:
    AccountStore& store_;
    Clock clock_;
    LoginLimiter limiter_;
};

}  // namespace hueloom::service
