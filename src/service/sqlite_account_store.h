#pragma once
// The account store in one SQLite file (WAL journal, foreign keys on, tokens
// deleted with their account). One connection guarded by a mutex: account
// traffic is a few requests a minute, far below what that serialises.
#include <filesystem>
#include <mutex>

#include "account_store.h"

struct sqlite3;

namespace hueloom::service {

class SqliteAccountStore : public AccountStore {
public:
    // Opens (creating when missing) the database file and its tables. Throws
    // std::runtime_error naming the file when it cannot be opened.
    explicit SqliteAccountStore(const std::filesystem::path& file);
    ~SqliteAccountStore() override;
    SqliteAccountStore(const SqliteAccountStore&) = delete;
    SqliteAccountStore& operator=(const SqliteAccountStore&) = delete;

    Account addAccount(const std::string& email, const std::string& passwordHash, std::int64_t now) override;
    std::optional<Account> findByEmail(const std::string& email) override;
    bool removeAccount(const std::string& accountId) override;
    std::vector<Account> listAccounts() override;
    void addToken(const std::string& accountId, const std::string& tokenDigest, std::int64_t expiresAt) override;
    std::optional<Account> accountForToken(const std::string& tokenDigest, std::int64_t now) override;
    void revokeToken(const std::string& tokenDigest) override;

private:
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

}  // namespace hueloom::service
