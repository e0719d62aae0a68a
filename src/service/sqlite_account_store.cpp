/*
 * Keeps accounts and sign-in tokens in one SQLite file behind a single connection. The constructor
 * opens or creates the file and runs the schema; each public method then takes the mutex, prepares
 * its statement afresh, binds its parameters and steps it. Accounts carry a random id, an email
 * that is unique regardless of letter case, a password hash and a creation time. Tokens are stored
 * under a digest column, each tied to an account and an expiry, and go with their account through
 * the foreign-key cascade. SQLite errors become std::runtime_error carrying SQLite's message,
 * except a constraint clash on insert, which becomes AccountExistsError.
 */
#include "sqlite_account_store.h"

#include <array>
#include <memory>
#include <stdexcept>

#include <sodium.h>
#include <sqlite3.h>

#include "credentials.h"

namespace hueloom::service {

namespace {

// Runs on every open; IF NOT EXISTS makes it harmless on an existing file. foreign_keys is a
// per-connection setting, so it must be set here for the ON DELETE CASCADE from accounts to tokens
// to act. COLLATE NOCASE makes both the UNIQUE email and the email = ? lookup treat addresses
// differing only in ASCII letter case as one.
constexpr const char* kSchema = R"sql(
PRAGMA journal_mode = WAL;
PRAGMA foreign_keys = ON;
CREATE TABLE IF NOT EXISTS accounts (
    id TEXT PRIMARY KEY,
    email TEXT NOT NULL UNIQUE COLLATE NOCASE,
    password_hash TEXT NOT NULL,
    created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS tokens (
    digest TEXT PRIMARY KEY,
    account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    expires_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS tokens_by_account ON tokens(account_id);
)sql";

// Finalizes each prepared statement when its unique_ptr leaves scope, including when a step
// throws.
struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// sqlite3_errmsg reports the connection's most recent error, so this is called straight after the
// failing call.
[[noreturn]] void fail(sqlite3* db, const std::string& what) {
    throw std::runtime_error("AccountStore: " + what + ": " + sqlite3_errmsg(db));
}

Statement prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) fail(db, "prepare");
    return Statement(raw);
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, so the string need not outlive the call; the
// explicit length keeps any embedded NUL bytes.
void bindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// A NULL column gives an empty string.
std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text == nullptr ? std::string() : std::string(text);
}

// Expects id, email, password_hash and created_at as columns 0 to 3, the order in which every
// SELECT here lists them.
Account readAccount(sqlite3_stmt* statement) {
    return Account{columnText(statement, 0), columnText(statement, 1), columnText(statement, 2),
                   sqlite3_column_int64(statement, 3)};
}

// For statements that return no rows; any other result, including a row, throws.
void runToDone(sqlite3* db, sqlite3_stmt* statement, const std::string& what) {
    if (sqlite3_step(statement) != SQLITE_DONE) fail(db, what);
}

// Produces 16 random bytes from libsodium as 32 lowercase hex digits, prefixed "u_".
// sodium_bin2hex writes a terminating NUL, hence the extra byte that pop_back removes.
std::string newAccountId() {
    std::array<unsigned char, 16> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    std::string hex(bytes.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
    hex.pop_back();
    return "u_" + hex;
}

}  // namespace

SqliteAccountStore::SqliteAccountStore(const std::filesystem::path& file) {
    initCredentials();
    // FULLMUTEX opens the connection in SQLite's serialised mode, on top of the class mutex. On
    // failure the open can still return a handle holding the error message; that message is read
    // before the handle is closed, and a null handle is reported as out of memory.
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("AccountStore: cannot open " + file.string() + ": " + message);
    }
    // Several processes (the service and an `account add` beside it) may
    // touch the file at once; wait for a lock rather than fail.
    sqlite3_busy_timeout(db_, 5000);
    char* error = nullptr;
    // sqlite3_exec runs the schema's statements in order. Its error string is allocated by SQLite
    // and must be released with sqlite3_free.
    if (sqlite3_exec(db_, kSchema, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error != nullptr ? error : "unknown error";
        sqlite3_free(error);
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("AccountStore: cannot prepare " + file.string() + ": " + message);
    }
}

// sqlite3_close is a no-op on a null handle.
SqliteAccountStore::~SqliteAccountStore() { sqlite3_close(db_); }

Account SqliteAccountStore::addAccount(const std::string& email, const std::string& passwordHash, std::int64_t now) {
    std::lock_guard lock(mutex_);
    Account account{newAccountId(), email, passwordHash, now};
    auto statement = prepare(db_, "INSERT INTO accounts (id, email, password_hash, created_at) VALUES (?, ?, ?, ?)");
    bindText(statement.get(), 1, account.id);
    bindText(statement.get(), 2, account.email);
    bindText(statement.get(), 3, account.passwordHash);
    sqlite3_bind_int64(statement.get(), 4, now);
    const int result = sqlite3_step(statement.get());
    // The case-insensitive UNIQUE email turns a second account for the same address into
    // AccountExistsError. A clash on the random id would return SQLITE_CONSTRAINT too and be
    // reported the same way.
    if (result == SQLITE_CONSTRAINT) throw AccountExistsError("an account for " + email + " exists already");
    if (result != SQLITE_DONE) fail(db_, "add account");
    return account;
}

std::optional<Account> SqliteAccountStore::findByEmail(const std::string& email) {
    std::lock_guard lock(mutex_);
    auto statement = prepare(db_, "SELECT id, email, password_hash, created_at FROM accounts WHERE email = ?");
    bindText(statement.get(), 1, email);
    if (sqlite3_step(statement.get()) == SQLITE_ROW) return readAccount(statement.get());
    return std::nullopt;
}

bool SqliteAccountStore::removeAccount(const std::string& accountId) {
    std::lock_guard lock(mutex_);
    auto statement = prepare(db_, "DELETE FROM accounts WHERE id = ?");
    bindText(statement.get(), 1, accountId);
    runToDone(db_, statement.get(), "remove account");
    // sqlite3_changes counts the rows this DELETE removed, so true means the account existed; its
    // tokens go with it through the cascade.
    return sqlite3_changes(db_) > 0;
}

std::vector<Account> SqliteAccountStore::listAccounts() {
    std::lock_guard lock(mutex_);
    // The email column's NOCASE collation also orders the list, so letter case does not affect the
    // sort.
    auto statement = prepare(db_, "SELECT id, email, password_hash, created_at FROM accounts ORDER BY email");
    std::vector<Account> accounts;
    while (sqlite3_step(statement.get()) == SQLITE_ROW) accounts.push_back(readAccount(statement.get()));
    return accounts;
}

void SqliteAccountStore::addToken(const std::string& accountId, const std::string& tokenDigest,
                                  std::int64_t expiresAt) {
    std::lock_guard lock(mutex_);
    auto statement = prepare(db_, "INSERT INTO tokens (digest, account_id, expires_at) VALUES (?, ?, ?)");
    bindText(statement.get(), 1, tokenDigest);
    bindText(statement.get(), 2, accountId);
    sqlite3_bind_int64(statement.get(), 3, expiresAt);
    // A digest already stored breaks the primary key, and an account id with no account breaks the
    // foreign key; both throw through fail.
    runToDone(db_, statement.get(), "add token");
}

std::optional<Account> SqliteAccountStore::accountForToken(const std::string& digest, std::int64_t now) {
    std::lock_guard lock(mutex_);
    // The look-up is by digest, which tells an attacker nothing about a
    // token; the final equality is still made in constant time.
    auto statement = prepare(db_,
                             "SELECT a.id, a.email, a.password_hash, a.created_at, t.digest, t.expires_at "
                             "FROM tokens t JOIN accounts a ON a.id = t.account_id WHERE t.digest = ?");
    bindText(statement.get(), 1, digest);
    if (sqlite3_step(statement.get()) != SQLITE_ROW) return std::nullopt;
    if (!digestsEqual(columnText(statement.get(), 4), digest)) return std::nullopt;
    // A token counts only while expires_at is strictly after now. With expires_at 1000, now 999
    // finds the account and now 1000 does not. The digest and expiry sit in columns 4 and 5, so
    // readAccount still finds the account in columns 0 to 3.
    if (sqlite3_column_int64(statement.get(), 5) <= now) return std::nullopt;
    return readAccount(statement.get());
}

void SqliteAccountStore::revokeToken(const std::string& digest) {
    std::lock_guard lock(mutex_);
    auto statement = prepare(db_, "DELETE FROM tokens WHERE digest = ?");
    bindText(statement.get(), 1, digest);
    // Revoking a digest that is unknown or already revoked deletes nothing and is not an error.
    runToDone(db_, statement.get(), "revoke token");
}

}  // namespace hueloom::service
