/*
 * Builds and runs one service instance. The constructor checks the config, then creates the
 * account store, accounts, engine, mentor, recipe advisor, API and HTTP server in that order, each
 * later part holding references into earlier ones. run drives the single io_context until stop or
 * a signal, and the destructor joins the worker pool.
 */
#include "service.h"

#include <thread>

#include <boost/asio/signal_set.hpp>

#include "chat_model_mentor.h"
#include "common/log.h"
#include "engine_mentor.h"
#include "engine_recipe_advisor.h"
#include "mix_engine.h"
#include "sqlite_account_store.h"

namespace hueloom::service {

namespace {

std::size_t workerCount(const ServiceConfig& config) {
    if (config.workerThreads > 0) return static_cast<std::size_t>(config.workerThreads);
    // hardware_concurrency may report 0, so without a configured count the pool gets at least two
    // threads.
    return std::max(2u, std::thread::hardware_concurrency());
}

}  // namespace

std::unique_ptr<AccountStore> openAccountStore(const std::filesystem::path& dataDir) {
    std::error_code error;
    // A folder that already exists is not an error. Only a failure to create it throws.
    std::filesystem::create_directories(dataDir, error);
    if (error) throw std::runtime_error("cannot create the data folder " + dataDir.string() + ": " + error.message());
    return std::make_unique<SqliteAccountStore>(dataDir / Service::kDatabaseFile);
}

Service::Service(ServiceConfig config, Clock clock)
    : config_(std::move(config)), workers_(workerCount(config_)) {
    checkConfig(config_);
    store_ = openAccountStore(config_.dataDir);
    accounts_ = std::make_unique<Accounts>(*store_, std::move(clock));
    engine_ = std::make_unique<MixEngine>();
    // With a chat model configured the mentor uses it. Otherwise the engine mentor computes
    // answers with the worker pool.
    if (config_.chatModel) {
        mentor_ = std::make_unique<ChatModelMentor>(*config_.chatModel);
    } else {
        mentor_ = std::make_unique<EngineMentor>(*engine_, workers_);
    }
    advisor_ = std::make_unique<EngineRecipeAdvisor>(*engine_);
    api_ = std::make_unique<ServiceApi>(config_, *accounts_, workers_, *mentor_, *advisor_);
    // The handler captures this and reaches api_ through it. api_ is therefore built before the
    // server, and the Service must outlive the server's handling.
    server_ = std::make_unique<HttpServer>(
        io_, config_, [this](Request& request, const RequestContext& context) { return api_->handle(request, context); });
}

// Joining here, before any member is destroyed, keeps a still-running task from touching the
// engine or accounts after they are gone.
Service::~Service() {
    // Workers may still be finishing a computation whose answer nobody waits for.
    workers_.join();
}

void Service::run(bool handleSignals) {
    if (handleSignals) {
        signals_.emplace(io_, SIGTERM, SIGINT);
        signals_->async_wait([this](const boost::system::error_code& error, int signal) {
            // An error, such as the cancellation from stop, skips the shutdown. Otherwise the
            // server stops and the wait is cancelled so the loop can run out of work.
            if (error) return;
            log::write("hueloom-service: signal " + std::to_string(signal) + ", stopping");
            server_->stop();
            signals_->cancel();
        });
    }
    server_->start();
    log::write("hueloom-service: listening on " + config_.listenAddress + ":" + std::to_string(port()) +
               (config_.usesTls() ? " (HTTPS)" : " (HTTP)"));
    io_.run();
    log::write("hueloom-service: stopped");
}

void Service::stop() {
    // Posting makes the stop run on the io_context's thread rather than on the caller's.
    asio::post(io_, [this] {
        server_->stop();
        // A pending signal wait would keep the loop running.
        if (signals_) signals_->cancel();
    });
}

}  // namespace hueloom::service
