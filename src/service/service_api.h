#pragma once
// The paths of hueloom-service: what each accepts, whom it lets in, and the
// form of every answer. Sits between the HTTP server and the parts that do
// the work (accounts, the mentor, the recipe advisor).
#include <boost/asio/thread_pool.hpp>

#include "accounts.h"
#include "http_server.h"
#include "mentor_responder.h"
#include "recipe_advisor.h"
#include "service_config.h"

namespace hueloom::service {

class ServiceApi {
public:
    ServiceApi(const ServiceConfig& config, Accounts& accounts, asio::thread_pool& workers, MentorResponder& mentor,
               RecipeAdvisor& advisor);

    asio::awaitable<Reply> handle(Request& request, const RequestContext& context);

private:
    asio::awaitable<Reply> login(const Request& request, const RequestContext& context);
    asio::awaitable<Reply> logout(const Request& request);
    asio::awaitable<Reply> deleteAccount(const Request& request);
    asio::awaitable<Reply> mentor(const Request& request);
    asio::awaitable<Reply> recipe(const Request& request);
    Reply version(const Request& request) const;
    Reply health(const Request& request) const;
    // The signed-in account of the request, looked up on a worker.
    asio::awaitable<std::optional<Account>> signedIn(const Request& request);

    const ServiceConfig& config_;
    Accounts& accounts_;
    asio::thread_pool& workers_;
    MentorResponder& mentor_;
    RecipeAdvisor& advisor_;
};

}  // namespace hueloom::service
