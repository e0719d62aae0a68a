/*
 * Account rules on top of an AccountStore: input checks and hashing before adding, a rate-limited
 * password login that creates a session token kept only as its digest, and token lookup and
 * revocation by that digest. Every timestamp comes from clock_, so tests can move time on.
 */
#include "accounts.h"

#include <chrono>
#include <stdexcept>

#include "credentials.h"
#include "palette_mixer/paint_identification.h"

namespace hueloom::service {

std::int64_t systemSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

Accounts::Accounts(AccountStore& store, Clock clock) : store_(store), clock_(std::move(clock)) { initCredentials(); }

Account Accounts::addAccount(const std::string& email, const std::string& password) {
    if (email.find('@') == std::string::npos || email.size() > 320) {
        throw std::invalid_argument("\"" + email + "\" is not an e-mail address");
    }
    if (password.size() < kMinPasswordBytes) throw std::invalid_argument("the password must have at least 8 characters");
    if (password.size() > kMaxPasswordBytes) throw std::invalid_argument("the password is longer than 1024 bytes");
    return store_.addAccount(email, hashPassword(password), clock_());
}

LoginOutcome Accounts::login(const std::string& email, const std::string& password, const std::string& clientAddress) {
    const std::int64_t now = clock_();
    const std::string accountKey = palette_mixer::lowerCased(email);
    if (const auto wait = limiter_.retryAfter(clientAddress, accountKey, now)) {
        return LoginOutcome{LoginOutcome::Kind::TooManyAttempts, {}, {}, *wait};
    }
    // A password over 1024 bytes skips the lookup and ends as invalid credentials. Unknown e-mails
    // still go through verifyAgainstDummy, with the password cut to 1024 bytes, so the failure
    // path also does password work.
    const auto account = password.size() <= kMaxPasswordBytes ? store_.findByEmail(email) : std::nullopt;
    bool valid = false;
    if (account) {
        valid = verifyPassword(account->passwordHash, password);
    } else {
        verifyAgainstDummy(password.substr(0, kMaxPasswordBytes));
    }
    if (!valid) {
        limiter_.recordFailure(clientAddress, accountKey, now);
        return LoginOutcome{};
    }
    limiter_.recordSuccess(accountKey);
    LoginOutcome outcome{LoginOutcome::Kind::SignedIn, newSessionToken(), *account, 0};
    // The expiry is 90 days on: now + 7776000 seconds.
    store_.addToken(account->id, tokenDigest(outcome.token), now + kTokenLifetimeSeconds);
    return outcome;
}

std::optional<Account> Accounts::authenticate(const std::string& token) {
    // An empty token is refused without a store query.
    if (token.empty()) return std::nullopt;
    return store_.accountForToken(tokenDigest(token), clock_());
}

void Accounts::logout(const std::string& token) { store_.revokeToken(tokenDigest(token)); }

bool Accounts::deleteAccount(const std::string& accountId) { return store_.removeAccount(accountId); }

}  // namespace hueloom::service
