/*
 * Routes each HTTP request to its handler and builds the JSON replies. Handlers that need an
 * account first resolve the bearer token through signedIn. Calls into Accounts and the recipe
 * advisor are handed to the worker pool with offload and awaited, while parsing, validation and
 * building the reply stay in the coroutine.
 */
#include "service_api.h"

#include <boost/beast/http/field.hpp>

#include "json_body.h"
#include "login_request.h"
#include "offload.h"
#include "request_headers.h"

namespace hueloom::service {

namespace {

// A plain reply carries only the response. Its second member is left null, and only the mentor
// route fills it.
Reply replyOf(Response response) { return Reply{std::move(response), nullptr}; }

Reply errorReply(http::status status, std::string_view code, const Request& request) {
    return replyOf(errorResponse(status, code, request.version()));
}

// Only the first 16 characters are compared, so "application/json; charset=utf-8" also passes.
bool isJson(const Request& request) {
    const auto type = request[http::field::content_type];
    return type.substr(0, 16) == "application/json";
}

}  // namespace

// One Server-Sent Events message: the JSON on a "data: " line, ended by a blank line.
std::string dataLine(const nlohmann::json& object) { return "data: " + object.dump() + "\n\n"; }

ServiceApi::ServiceApi(const ServiceConfig& config, Accounts& accounts, asio::thread_pool& workers,
                       MentorResponder& mentor, RecipeAdvisor& advisor)
    : config_(config), accounts_(accounts), workers_(workers), mentor_(mentor), advisor_(advisor) {}

asio::awaitable<Reply> ServiceApi::handle(Request& request, const RequestContext& context) {
    const auto target = request.target();
    // The query string is cut off before routing, so "/health?x=1" matches "/health".
    const auto path = target.substr(0, target.find('?'));
    const auto method = request.method();
    if (path == "/health" && method == http::verb::get) co_return health(request);
    if (path == "/version" && method == http::verb::get) co_return version(request);
    if (path == "/auth/login" && method == http::verb::post) co_return co_await login(request, context);
    if (path == "/auth/logout" && method == http::verb::post) co_return co_await logout(request);
    if (path == "/auth/account" && method == http::verb::delete_) co_return co_await deleteAccount(request);
    if (path == "/mentor" && method == http::verb::post) co_return co_await mentor(request);
    if (path == "/recipe" && method == http::verb::post) co_return co_await recipe(request);
    // A known path reached with another method gets 405 rather than 404. This list must match the
    // routes above.
    for (const auto known : {"/health", "/version", "/auth/login", "/auth/logout", "/auth/account", "/mentor", "/recipe"}) {
        if (path == known) {
            auto refusal = errorResponse(http::status::method_not_allowed, "method_not_allowed", request.version());
            co_return replyOf(std::move(refusal));
        }
    }
    co_return errorReply(http::status::not_found, "not_found", request);
}

Reply ServiceApi::health(const Request& request) const {
    const nlohmann::ordered_json body{{"status", "ok"}, {"version", config_.version}};
    return replyOf(jsonResponse(http::status::ok, body.dump(), request.version()));
}

Reply ServiceApi::version(const Request& request) const {
    const nlohmann::ordered_json body{{"version", config_.version}, {"url", config_.downloadUrl}};
    return replyOf(jsonResponse(http::status::ok, body.dump(), request.version()));
}

// A missing or malformed Authorization header gives nothing without touching the worker pool.
// Otherwise authenticate runs on the pool and its result is awaited.
asio::awaitable<std::optional<Account>> ServiceApi::signedIn(const Request& request) {
    const auto token = bearerToken(request[http::field::authorization]);
    if (!token) co_return std::nullopt;
    auto lookUp = [this, token = *token] { return accounts_.authenticate(token); };
    co_return co_await offload(workers_, std::move(lookUp));
}

asio::awaitable<Reply> ServiceApi::login(const Request& request, const RequestContext& context) {
    const auto body = parseJsonObject(request.body());
    auto credentials = body ? readLoginRequest(*body) : std::nullopt;
    if (!credentials) co_return errorReply(http::status::bad_request, "bad_request", request);
    // The worker task owns its copies of the credentials and the client address.
    auto signIn = [this, credentials = std::move(*credentials), address = context.clientAddress] {
        return accounts_.login(credentials.email, credentials.password, address);
    };
    auto outcome = co_await offload(workers_, std::move(signIn));
    switch (outcome.kind) {
    case LoginOutcome::Kind::SignedIn: {
        const nlohmann::ordered_json answer{
            {"token", outcome.token},
            {"user", {{"id", outcome.account.id}, {"email", outcome.account.email}, {"provider", "password"}}}};
        co_return replyOf(jsonResponse(http::status::ok, answer.dump(), request.version()));
    }
    case LoginOutcome::Kind::TooManyAttempts: {
        auto refusal = errorResponse(http::status::too_many_requests, "too_many_attempts", request.version());
        // Retry-After carries the wait in seconds that the login outcome reports.
        refusal.set(http::field::retry_after, std::to_string(outcome.retryAfterSeconds));
        co_return replyOf(std::move(refusal));
    }
    // Wrong credentials, and any kind not handled above, end in 401.
    case LoginOutcome::Kind::InvalidCredentials:
        break;
    }
    co_return errorReply(http::status::unauthorized, "invalid_credentials", request);
}

asio::awaitable<Reply> ServiceApi::logout(const Request& request) {
    const auto token = bearerToken(request[http::field::authorization]);
    const auto account = co_await signedIn(request);
    // Logout needs both a parsable token and a live account for it, and then revokes that token.
    if (!token || !account) co_return errorReply(http::status::unauthorized, "unauthorized", request);
    auto revoke = [this, token = *token] {
        accounts_.logout(token);
        return true;
    };
    co_await offload(workers_, std::move(revoke));
    co_return replyOf(jsonResponse(http::status::ok, "{}", request.version()));
}

asio::awaitable<Reply> ServiceApi::deleteAccount(const Request& request) {
    const auto account = co_await signedIn(request);
    if (!account) co_return errorReply(http::status::unauthorized, "unauthorized", request);
    // Only the account id goes to the worker. The reply is {} whatever deleteAccount returns.
    auto remove = [this, id = account->id] { return accounts_.deleteAccount(id); };
    co_await offload(workers_, std::move(remove));
    co_return replyOf(jsonResponse(http::status::ok, "{}", request.version()));
}

asio::awaitable<Reply> ServiceApi::mentor(const Request& request) {
    const auto account = co_await signedIn(request);
    if (!account) co_return errorReply(http::status::unauthorized, "unauthorized", request);
    // The body is parsed only when the Content-Type is JSON. Anything else ends in 400.
    const auto body = isJson(request) ? parseJsonObject(request.body()) : std::nullopt;
    auto mentorRequest = body ? readMentorRequest(*body) : std::nullopt;
    if (!mentorRequest) co_return errorReply(http::status::bad_request, "bad_request", request);
    // The response is left empty, and the mentor's answer goes in the Reply's second member in
    // place of a finished response.
    co_return Reply{Response{}, mentor_.answer(std::move(*mentorRequest))};
}

asio::awaitable<Reply> ServiceApi::recipe(const Request& request) {
    const auto account = co_await signedIn(request);
    if (!account) co_return errorReply(http::status::unauthorized, "unauthorized", request);
    const auto body = isJson(request) ? parseJsonObject(request.body()) : std::nullopt;
    auto query = body ? readRecipeQuery(*body) : std::nullopt;
    if (!query) co_return errorReply(http::status::bad_request, "bad_request", request);
    // advise may take a second, so it runs on the worker pool. The query is moved into the task.
    auto work = [this, query = std::move(*query)] { return advisor_.advise(query); };
    const auto advice = co_await offload(workers_, std::move(work));
    co_return replyOf(jsonResponse(http::status::ok, adviceToJson(advice).dump(), request.version()));
}

}  // namespace hueloom::service
