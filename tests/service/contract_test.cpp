// The service's paths as the application meets them: every success and
// failure form, over real sockets.
#include <cstdio>

#include <gtest/gtest.h>

#include "accounts.h"
#include "login_limiter.h"
#include "service_fixture.h"

namespace hueloom::service::testing {
namespace {

// Uses ServiceTest unchanged; the subclass only gives these tests their own suite name.
class ContractTest : public ServiceTest {};

TEST_F(ContractTest, HealthAndVersionComeFromTheConfiguration) {
    // Both answers come from the test configuration, so the expected values here follow it.
    const auto health = httpRequest(service_->port(), "GET", "/health");
    EXPECT_EQ(health.status, 200);
    EXPECT_EQ(health.json(), (nlohmann::json{{"status", "ok"}, {"version", "1.4.2"}}));
    const auto version = httpRequest(service_->port(), "GET", "/version");
    EXPECT_EQ(version.status, 200);
    EXPECT_EQ(version.json(), (nlohmann::json{{"version", "1.4.2"}, {"url", "https://example.com/hueloom/download"}}));
}

TEST_F(ContractTest, SignInAnswersTokenAndUser) {
    const nlohmann::json body{{"email", kEmail}, {"password", kPassword}};
    const auto answer = httpRequest(service_->port(), "POST", "/auth/login", body.dump());
    ASSERT_EQ(answer.status, 200) << answer.body;
    const auto json = answer.json();
    const auto token = json["token"].get<std::string>();
    EXPECT_EQ(token.size(), 64u);  // 256 bits in hex
    EXPECT_NE(token, token_);      // every sign-in gets a token of its own
    // The user object carries the e-mail as given, the provider "password" and an id that is a
    // non-empty string.
    EXPECT_EQ(json["user"]["email"], kEmail);
    EXPECT_EQ(json["user"]["provider"], "password");
    EXPECT_TRUE(json["user"]["id"].is_string());
    EXPECT_FALSE(json["user"]["id"].get<std::string>().empty());
}

TEST_F(ContractTest, SignInFailuresAnswerAsTheContractSays) {
    struct Case {
        const char* name;
        std::string body;
        int status;
        const char* error;
    };
    // A wrong password and an unknown address get the same answer, so the answer does not show
    // whether an account exists. An upper-case address with a wrong password is still just invalid
    // credentials. Bodies that are not JSON objects with a text e-mail and password get 400.
    const std::vector<Case> cases = {
        {"wrong password", R"({"email":"painter@example.com","password":"wrong one"})", 401, "invalid_credentials"},
        {"unknown e-mail", R"({"email":"nobody@example.com","password":"linseed and turpentine"})", 401,
         "invalid_credentials"},
        {"e-mail in other letter case", R"({"email":"PAINTER@example.com","password":"wrong"})", 401, "invalid_credentials"},
        {"not JSON", "email=painter", 400, "bad_request"},
        {"no password", R"({"email":"painter@example.com"})", 400, "bad_request"},
        {"password not text", R"({"email":"painter@example.com","password":12345678})", 400, "bad_request"},
        {"an array", R"(["painter@example.com"])", 400, "bad_request"},
    };
    for (const auto& c : cases) {
        const auto answer = httpRequest(service_->port(), "POST", "/auth/login", c.body);
        EXPECT_EQ(answer.status, c.status) << c.name;
        // Every failure body is exactly one error field.
        EXPECT_EQ(answer.json(), (nlohmann::json{{"error", c.error}})) << c.name;
    }
}

TEST_F(ContractTest, SignInIsCaseInsensitiveInTheEmail) {
    // Mixed case in both parts of the address still finds the account.
    EXPECT_FALSE(service_->signIn("Painter@Example.COM", kPassword).empty());
}

TEST_F(ContractTest, PathsThatNeedASessionRefuseWithoutOne) {
    struct Case {
        const char* method;
        const char* path;
        std::map<std::string, std::string> headers;
    };
    // Covers a missing header, a well-formed but unknown 64-character token, another scheme, and
    // the bearer scheme with no token; each must get the same 401.
    const std::vector<Case> cases = {
        {"POST", "/mentor", {}},
        {"POST", "/recipe", {}},
        {"DELETE", "/auth/account", {}},
        {"POST", "/auth/logout", {}},
        {"POST", "/mentor", bearer(std::string(64, 'a'))},
        {"POST", "/recipe", {{"Authorization", "Basic cGFpbnRlcjpwdw=="}}},
        {"DELETE", "/auth/account", {{"Authorization", "Bearer"}}},
    };
    for (const auto& c : cases) {
        // A body is sent in every case, so a refusal cannot come from a missing body.
        const auto answer = httpRequest(service_->port(), c.method, c.path, R"({"question":"hi"})", c.headers);
        EXPECT_EQ(answer.status, 401) << c.method << " " << c.path;
        EXPECT_EQ(answer.json(), (nlohmann::json{{"error", "unauthorized"}})) << c.method << " " << c.path;
    }
}

TEST_F(ContractTest, UnknownPathsAndMethods) {
    const auto missing = httpRequest(service_->port(), "GET", "/nothing-here");
    EXPECT_EQ(missing.status, 404);
    // Unknown paths also answer with a JSON error body.
    EXPECT_EQ(missing.json(), (nlohmann::json{{"error", "not_found"}}));
    // /auth/login exists only for POST, so GET gets 405 rather than 404.
    const auto wrongMethod = httpRequest(service_->port(), "GET", "/auth/login");
    EXPECT_EQ(wrongMethod.status, 405);
}

TEST_F(ContractTest, LogoutRevokesOnlyThatToken) {
    // A second session of the same account, which must survive the first one's logout.
    const auto second = service_->signIn(kEmail, kPassword);
    const auto logout = httpRequest(service_->port(), "POST", "/auth/logout", "", bearer(token_));
    EXPECT_EQ(logout.status, 200);
    // Repeating the logout with the revoked token is refused.
    const auto again = httpRequest(service_->port(), "POST", "/auth/logout", "", bearer(token_));
    EXPECT_EQ(again.status, 401) << "a revoked token still signs in";
    EXPECT_EQ(httpRequest(service_->port(), "POST", "/auth/logout", "", bearer(second)).status, 200)
        << "logging out one session ended the other";
}

TEST_F(ContractTest, DeletingTheAccountRevokesEveryTokenAndTheAccount) {
    const auto second = service_->signIn(kEmail, kPassword);
    // The deletion uses the first token; the second token is not used until the check below.
    const auto deletion = httpRequest(service_->port(), "DELETE", "/auth/account", "", bearer(token_));
    EXPECT_EQ(deletion.status, 200);
    for (const auto& token : {token_, second}) {
        // Both tokens fail afterwards, not only the one used for the deletion.
        EXPECT_EQ(httpRequest(service_->port(), "DELETE", "/auth/account", "", bearer(token)).status, 401);
    }
    const nlohmann::json body{{"email", kEmail}, {"password", kPassword}};
    EXPECT_EQ(httpRequest(service_->port(), "POST", "/auth/login", body.dump()).status, 401);
    // Opens a store on the same folder to confirm the account is gone from the database itself.
    const auto store = openAccountStore(folder_.path);
    EXPECT_FALSE(store->findByEmail(kEmail).has_value());
}

TEST_F(ContractTest, TokensExpireAfterNinetyDays) {
    const nlohmann::json question{{"stream", true}, {"question", "Hello?"}};
    // One minute short of the lifetime the token still works.
    service_->advanceClock(Accounts::kTokenLifetimeSeconds - 60);
    EXPECT_EQ(httpRequest(service_->port(), "POST", "/mentor", question.dump(), bearer(token_)).status, 200);
    // Reaching exactly the lifetime expires it, which matches the boundary in the accounts test.
    service_->advanceClock(60);
    EXPECT_EQ(httpRequest(service_->port(), "POST", "/mentor", question.dump(), bearer(token_)).status, 401);
}

TEST_F(ContractTest, RepeatedFailedSignInsAreLimitedPerAccount) {
    const nlohmann::json wrong{{"email", kEmail}, {"password", "not the password"}};
    // Each wrong password up to the limit gets a plain 401; the limit only shows on the next
    // attempt.
    for (int i = 0; i < LoginLimiter::kMaxFailuresPerAccount; ++i) {
        EXPECT_EQ(httpRequest(service_->port(), "POST", "/auth/login", wrong.dump()).status, 401) << "attempt " << i;
    }
    // Now even the right password waits: a guesser cannot tell it apart.
    const nlohmann::json right{{"email", kEmail}, {"password", kPassword}};
    const auto limited = httpRequest(service_->port(), "POST", "/auth/login", right.dump());
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.json(), (nlohmann::json{{"error", "too_many_attempts"}}));
    // The test looks up the header name in lower case.
    ASSERT_TRUE(limited.headers.contains("retry-after"));
    const int retryAfter = std::stoi(limited.headers.at("retry-after"));
    EXPECT_GT(retryAfter, 0);
    EXPECT_LE(retryAfter, LoginLimiter::kWindowSeconds);
    // Moving the fake clock forward by exactly the advised wait must be enough for the right
    // password to succeed.
    service_->advanceClock(retryAfter);
    EXPECT_EQ(httpRequest(service_->port(), "POST", "/auth/login", right.dump()).status, 200)
        << "still refused after the Retry-After time";
}

TEST_F(ContractTest, OversizedBodiesGet413) {
    // Declared too large: refused from the head, before any of it is read.
    HttpConnection declared(service_->port());
    // The declared length is one byte over the default limit, and only the start of the body
    // follows. The rest never comes, so the 413 can only come from the head.
    declared.sendRaw("POST /mentor HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: " +
                     std::to_string(ServiceConfig::kDefaultMaxBodyBytes + 1) + "\r\n\r\n{\"question\":\"");
    const auto refused = declared.receive();
    EXPECT_EQ(refused.status, 413);
    EXPECT_EQ(refused.json(), (nlohmann::json{{"error", "too_large"}}));

    // Sent in chunks without a length: refused once the limit is passed.
    HttpConnection chunked(service_->port());
    std::string request = "POST /recipe HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n";
    // Each chunk is 1 << 20 = 1,048,576 bytes, so its size line is "100000" in hex.
    const std::string piece(1 << 20, 'x');
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
    // 17 chunks make 17,825,792 bytes with no closing zero-size chunk, so the body never ends and
    // only its size can stop it. The test relies on this being more than kDefaultMaxBodyBytes.
    for (int i = 0; i < 17; ++i) request += size + piece + "\r\n";
    try {
        chunked.sendRaw(request);
    } catch (const std::runtime_error&) {
        // The service may close before all of it is sent; the answer is still there to read.
    }
    EXPECT_EQ(chunked.receive().status, 413);
}

TEST_F(ContractTest, MalformedBodiesGet400) {
    // The deep case nests 100 arrays inside context, and a question of only spaces counts as
    // empty.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not JSON", "{\"question\": "},
        {"JSON nested too deep", "{\"question\":\"q\",\"context\":" + std::string(100, '[') + std::string(100, ']') + "}"},
        {"no question", R"({"stream":true,"context":{}})"},
        {"empty question", R"({"stream":true,"question":"  "})"},
        {"messages ending with the assistant",
         R"({"stream":true,"messages":[{"role":"user","content":"a"},{"role":"assistant","content":"b"}]})"},
        {"a message of another role", R"({"stream":true,"messages":[{"role":"system","content":"a"}]})"},
        {"context not an object", R"({"stream":true,"question":"q","context":"hex"})"},
    };
    for (const auto& [name, body] : cases) {
        // Sent with a valid token, so the 400 comes from the body and not from the session check.
        const auto answer = httpRequest(service_->port(), "POST", "/mentor", body, bearer(token_));
        EXPECT_EQ(answer.status, 400) << name;
        EXPECT_EQ(answer.json(), (nlohmann::json{{"error", "bad_request"}})) << name;
    }
}

TEST_F(ContractTest, AKeptAliveConnectionServesSeveralRequests) {
    HttpConnection connection(service_->port());
    // All three requests go over one socket, so a connection closed after the first answer would
    // fail the second.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(connection.send("GET", "/health").status, 200) << "request " << i;
}

class ShortTimeoutTest : public ServiceTest {
protected:
    // Both timeouts are cut to 600 ms so the tests below finish within a few seconds.
    ServiceConfig configure(ServiceConfig config) override {
        config.headerTimeout = std::chrono::milliseconds(600);
        config.bodyTimeout = std::chrono::milliseconds(600);
        return config;
    }
};

TEST_F(ShortTimeoutTest, AClientThatDribblesItsHeadIsCutOffWhileOthersAreServed) {
    HttpConnection slow(service_->port());
    // 41 bytes in all. The loop sends at most the first 39 and holds back the final blank line, so
    // the head never completes.
    const std::string head = "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    const auto start = std::chrono::steady_clock::now();
    bool cut = false;
    // One byte every 100 ms keeps any per-read timer alive; the head's deadline is for the whole head.
    for (std::size_t i = 0; i < head.size() - 2 && !cut; ++i) {
        try {
            // Once the service has closed the socket, a send may throw, which counts as being cut
            // off.
            slow.sendRaw(head.substr(i, 1));
        } catch (const std::runtime_error&) {
            cut = true;
        }
        // Another client is served in the meantime, so one slow client must not hold up the
        // others.
        EXPECT_EQ(httpRequest(service_->port(), "GET", "/health").status, 200);
        // Waiting up to 100 ms for the close also paces the loop at about one byte per 100 ms, so
        // the 600 ms deadline falls after roughly six bytes.
        if (slow.closedByServer(std::chrono::milliseconds(100))) cut = true;
    }
    EXPECT_TRUE(cut) << "the dribbling client was never cut off";
    // Sending all 39 bytes at about 100 ms each would take roughly 4 seconds, just inside this
    // bound.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(ShortTimeoutTest, ABodyThatNeverArrivesIsCutOff) {
    HttpConnection slow(service_->port());
    // Content-Length promises 100 bytes but only 9 are sent, so the 600 ms body deadline must
    // close the connection well within the 3 seconds allowed.
    slow.sendRaw("POST /auth/login HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n{\"email\":");
    EXPECT_TRUE(slow.closedByServer(std::chrono::seconds(3)));
}

}  // namespace
}  // namespace hueloom::service::testing
