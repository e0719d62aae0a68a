// Accounts, tokens and the sign-in limit, on a real SQLite file.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "accounts.h"
#include "credentials.h"
#include "login_limiter.h"
#include "service_fixture.h"
#include "sqlite_account_store.h"

namespace hueloom::service::testing {
namespace {

// Each test gets its own folder, store and Accounts. Members initialise in declaration order, so
// folder_ exists before the store opens in it, and store_ exists before accounts_ binds to it.
class AccountsTest : public ::testing::Test {
protected:
    TemporaryFolder folder_;
    // Fixed start time on the fake clock; tests move it forward to reach expiry without waiting.
    std::int64_t now_ = 1'800'000'000;
    std::unique_ptr<AccountStore> store_ = openAccountStore(folder_.path);
    // The clock lambda reads now_ through this on every call, so any change to now_ takes effect
    // at once.
    Accounts accounts_{*store_, [this] { return now_; }};
};

TEST_F(AccountsTest, AddingRefusesDuplicatesAndPoorInput) {
    accounts_.addAccount("ada@example.com", "a long enough secret");
    // This address differs from the first only in letter case, and the test expects it to count as
    // the same account.
    EXPECT_THROW(accounts_.addAccount("ADA@example.com", "another secret here"), AccountExistsError);
    EXPECT_THROW(accounts_.addAccount("no-at-sign", "a long enough secret"), std::invalid_argument);
    EXPECT_THROW(accounts_.addAccount("bob@example.com", "short"), std::invalid_argument);
    // One byte over kMaxPasswordBytes must be refused.
    EXPECT_THROW(accounts_.addAccount("bob@example.com", std::string(Accounts::kMaxPasswordBytes + 1, 'p')),
                 std::invalid_argument);
    // Only the first account remains, so none of the refused calls may leave a row behind.
    EXPECT_EQ(store_->listAccounts().size(), 1u);
}

TEST_F(AccountsTest, NeitherPasswordNorTokenIsStoredAsGiven) {
    const std::string password = "a long enough secret";
    accounts_.addAccount("ada@example.com", password);
    const auto outcome = accounts_.login("ada@example.com", password, "127.0.0.1");
    ASSERT_EQ(outcome.kind, LoginOutcome::Kind::SignedIn);
    // Read every text value of the database file back.
    sqlite3* db = nullptr;
    // Opens the database file directly, without the store, so the check sees what is actually on
    // disk.
    ASSERT_EQ(sqlite3_open((folder_.path / Service::kDatabaseFile).c_str(), &db), SQLITE_OK);
    std::vector<std::string> stored;
    // Every listed column of both tables is gathered, ids and keys included, so a plain copy in
    // any of them would be caught.
    for (const char* sql : {"SELECT id, email, password_hash FROM accounts", "SELECT digest, account_id FROM tokens"}) {
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                stored.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, c)));
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    for (const auto& value : stored) {
        // find searches for substrings, so a secret embedded inside a longer value is caught, not
        // only an exact match.
        EXPECT_EQ(value.find(password), std::string::npos) << value;
        EXPECT_EQ(value.find(outcome.token), std::string::npos) << value;
    }
    const auto account = store_->findByEmail("ada@example.com");
    ASSERT_TRUE(account);
    // The stored hash must be in argon2id's encoded form, which begins with this prefix.
    EXPECT_TRUE(account->passwordHash.starts_with("$argon2id$")) << account->passwordHash;
}

TEST_F(AccountsTest, TokensLiveNinetyDaysAndDieWithLogoutOrDeletion) {
    accounts_.addAccount("ada@example.com", "a long enough secret");
    const auto first = accounts_.login("ada@example.com", "a long enough secret", "10.0.0.1");
    // Two sign-ins of one account give two separate tokens; below they show that logout affects
    // only one.
    const auto second = accounts_.login("ada@example.com", "a long enough secret", "10.0.0.1");
    ASSERT_TRUE(accounts_.authenticate(first.token));
    // One extra character makes a different token, which must not match.
    EXPECT_FALSE(accounts_.authenticate(first.token + "0"));
    EXPECT_FALSE(accounts_.authenticate(""));
    accounts_.logout(first.token);
    EXPECT_FALSE(accounts_.authenticate(first.token));
    ASSERT_TRUE(accounts_.authenticate(second.token));
    // Advancing by exactly the lifetime must already expire the token, so a token counts as
    // expired at its lifetime, not a second later.
    now_ += Accounts::kTokenLifetimeSeconds;
    EXPECT_FALSE(accounts_.authenticate(second.token)) << "a token outlived 90 days";

    // This sign-in happens at the advanced time, so the token is fresh and its failure below comes
    // only from the deletion.
    const auto third = accounts_.login("ada@example.com", "a long enough secret", "10.0.0.1");
    EXPECT_TRUE(accounts_.deleteAccount(third.account.id));
    EXPECT_FALSE(accounts_.authenticate(third.token));
    // A second deletion of the same id reports false, as the account is already gone.
    EXPECT_FALSE(accounts_.deleteAccount(third.account.id));
}

TEST(LoginLimiterTest, CountsFailuresPerAccountAndPerAddressOverAWindow) {
    struct Case {
        const char* name;
        int failures;        // made one second apart from t = 0
        bool sameAccount;    // all on one account, else each on its own
        bool sameAddress;    // all from one address, else each from its own
        std::int64_t askAt;  // seconds after the first failure
        bool limited;
    };
    // Failures land at t = 0, 1, ..., failures - 1. In the window case the question comes at
    // kWindowSeconds + 1, when the earliest failures have left the window and the count falls
    // below the limit. In the last case, 50 failures spread over as many accounts and addresses
    // leave an unused pair free.
    const std::vector<Case> cases = {
        {"account below its limit", LoginLimiter::kMaxFailuresPerAccount - 1, true, false, 10, false},
        {"account at its limit", LoginLimiter::kMaxFailuresPerAccount, true, false, 10, true},
        {"account limit after the window", LoginLimiter::kMaxFailuresPerAccount, true, false,
         LoginLimiter::kWindowSeconds + 1, false},
        {"address trying many accounts", LoginLimiter::kMaxFailuresPerAddress, false, true, 30, true},
        {"address below its limit", LoginLimiter::kMaxFailuresPerAddress - 1, false, true, 30, false},
        {"many addresses, many accounts", 50, false, false, 60, false},
    };
    for (const auto& c : cases) {
        LoginLimiter limiter;
        for (int i = 0; i < c.failures; ++i) {
            limiter.recordFailure(c.sameAddress ? "10.0.0.1" : "10.1.0." + std::to_string(i),
                                  c.sameAccount ? "ada@example.com" : "user" + std::to_string(i), i);
        }
        const auto wait = limiter.retryAfter(c.sameAddress ? "10.0.0.1" : "10.2.0.1",
                                             c.sameAccount ? "ada@example.com" : "someone-else", c.askAt);
        EXPECT_EQ(wait.has_value(), c.limited) << c.name;
        if (wait) {
            EXPECT_GT(*wait, 0) << c.name;
            // The wait may not outlast the window counted from the last failure. With n failures
            // the last is at n - 1, so for askAt 10 the wait must end by kWindowSeconds + n.
            EXPECT_LE(c.askAt + *wait, LoginLimiter::kWindowSeconds + c.failures) << c.name;
        }
    }
}

TEST(LoginLimiterTest, SuccessClearsTheAccountButNotTheAddress) {
    LoginLimiter limiter;
    // Every failure is on ada from one address, so both counts reach kMaxFailuresPerAddress.
    for (int i = 0; i < LoginLimiter::kMaxFailuresPerAddress; ++i) limiter.recordFailure("10.0.0.1", "ada", i);
    limiter.recordSuccess("ada");
    // A different address asking for ada is free, because the success cleared the account's
    // failures.
    EXPECT_FALSE(limiter.retryAfter("10.0.0.2", "ada", 30).has_value());
    EXPECT_TRUE(limiter.retryAfter("10.0.0.1", "bob", 30).has_value());
}

TEST(CredentialsTest, TokensAreRandomHexAndDigestsCompareExactly) {
    // Called before any token or digest is made.
    initCredentials();
    const auto a = newSessionToken(), b = newSessionToken();
    // 64 hex characters carry 32 bytes.
    EXPECT_EQ(a.size(), 64u);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_TRUE(digestsEqual(tokenDigest(a), tokenDigest(a)));
    EXPECT_FALSE(digestsEqual(tokenDigest(a), tokenDigest(b)));
    // A digest compared with a copy one character shorter must not match, so length differences
    // count.
    EXPECT_FALSE(digestsEqual(tokenDigest(a), tokenDigest(a).substr(1)));
    // A string not in argon2 form gives false instead of a match.
    EXPECT_FALSE(verifyPassword("not an argon2 string", "x"));
}

}  // namespace
}  // namespace hueloom::service::testing
