#pragma once
// One running hueloom-service: the account store, the worker pool, the
// mentor and recipe engines and the HTTP server, wired together. `run`
// serves until `stop` (or SIGTERM/SIGINT when asked to listen for them),
// then closes the open streams and connections, waits for the workers and
// closes the database.
#include <memory>
#include <optional>
#include <utility>

#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/thread_pool.hpp>

#include "accounts.h"
#include "http_server.h"
#include "mentor_responder.h"
#include "recipe_advisor.h"
#include "service_api.h"
#include "service_config.h"

namespace hueloom::service {

class MixEngine;

class Service {
public:
    static constexpr const char* kDatabaseFile = "accounts.sqlite3";

    // Opens the store under the data folder (made when missing) and binds the
    // listener; throws std::runtime_error / ConfigError when either fails.
    explicit Service(ServiceConfig config, Clock clock = systemSeconds);
    ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    std::uint16_t port() const { return server_->port(); }
    const ServiceConfig& config() const { return config_; }

    void run(bool handleSignals);
    // Safe from any thread; `run` returns once the connections are closed.
    void stop();

private:
    ServiceConfig config_;
    std::unique_ptr<AccountStore> store_;
    std::unique_ptr<Accounts> accounts_;
    asio::io_context io_{1};
    asio::thread_pool workers_;
    std::unique_ptr<MixEngine> engine_;
    std::unique_ptr<MentorResponder> mentor_;
    std::unique_ptr<RecipeAdvisor> advisor_;
    std::unique_ptr<ServiceApi> api_;
    std::unique_ptr<HttpServer> server_;
    std::optional<asio::signal_set> signals_;
};

// The account store of a data folder (made when missing).
std::unique_ptr<AccountStore> openAccountStore(const std::filesystem::path& dataDir);

}  // namespace hueloom::service
