#pragma once
// Where accounts and their session tokens live. The service knows only this
// interface: SQLite is the one implementation today (one studio, one
// machine); a shared database server for replicas is one more class.
//
// Implementations are safe to call from several threads at once.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace hueloom::service {

struct Account {
    std::string id;            // random, stable; sent to the application as the user id
    std::string email;         // as added, compared case-insensitively
    std::string passwordHash;  // Argon2id string
    std::int64_t createdAt = 0;  // seconds since 1970
};

class AccountExistsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AccountStore {
public:
    virtual ~AccountStore() = default;

    // Throws AccountExistsError when the e-mail is taken (in any letter case).
    virtual Account addAccount(const std::string& email, const std::string& passwordHash, std::int64_t now) = 0;
    virtual std::optional<Account> findByEmail(const std::string& email) = 0;
    // Removes the account, its tokens and everything kept for it; false when
    // there was no such account.
    virtual bool removeAccount(const std::string& accountId) = 0;
    virtual std::vector<Account> listAccounts() = 0;

    virtual void addToken(const std::string& accountId, const std::string& tokenDigest, std::int64_t expiresAt) = 0;
    // The account a live token belongs to: the digest is known and its expiry
    // lies after `now`. Expired tokens are not returned.
    virtual std::optional<Account> accountForToken(const std::string& tokenDigest, std::int64_t now) = 0;
    virtual void revokeToken(const std::string& tokenDigest) = 0;
};

}  // namespace hueloom::service
