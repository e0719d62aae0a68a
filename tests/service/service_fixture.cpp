/*
 * Runs a real Service for tests on a background thread, with a clock the test controls and a
 * throwaway data folder. The Service reads its time through a lambda over the atomic now_, so
 * advanceClock moves the service's clock without sleeping. SetUp builds a loopback configuration,
 * passes it through the virtual configure hook, starts the service, writes one account straight
 * into its store and signs in over HTTP to get token_. TearDown destroys the RunningService, which
 * stops and joins the thread before the folder is removed.
 */
#include "service_fixture.h"

#include <random>

#include "accounts.h"
#include "sqlite_account_store.h"

namespace hueloom::service::testing {

TemporaryFolder::TemporaryFolder() {
    std::random_device random;
    // Two random numbers in the name make it unlikely that concurrent test processes share a
    // folder.
    path = std::filesystem::temp_directory_path() / ("hueloom-service-test-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path);
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(path, ignored);
}

ServiceConfig testConfig(const std::filesystem::path& dataDir) {
    ServiceConfig config;
    config.listenAddress = "127.0.0.1";
    // Port 0 lets the system choose a free port; tests read the chosen one through port().
    config.port = 0;
    config.dataDir = dataDir;
    config.version = "1.4.2";
    config.downloadUrl = "https://example.com/hueloom/download";
    config.workerThreads = 2;
    return config;
}

RunningService::RunningService(ServiceConfig config) : now_(1'800'000'000) {
    // The clock lambda reads now_, which is declared before service_ and so is initialised first.
    service_ = std::make_unique<Service>(std::move(config), [this] { return now_.load(); });
    thread_ = std::thread([this] { service_->run(false); });
}

RunningService::~RunningService() { stop(); }

void RunningService::stop() {
    // Returns early once joined, so an explicit stop() followed by the destructor is harmless.
    if (!thread_.joinable()) return;
    service_->stop();
    thread_.join();
}

void RunningService::addAccount(const std::string& email, const std::string& password) {
    // Writes into the data folder's store directly, without going through HTTP.
    const auto store = openAccountStore(service_->config().dataDir);
    Accounts accounts(*store);
    accounts.addAccount(email, password);
}

std::string RunningService::signIn(const std::string& email, const std::string& password) {
    const nlohmann::json body{{"email", email}, {"password", password}};
    const auto answer = httpRequest(port(), "POST", "/auth/login", body.dump());
    EXPECT_EQ(answer.status, 200) << answer.body;
    // EXPECT_EQ does not abort the test, so an empty token is returned instead of parsing an error
    // body.
    if (answer.status != 200) return {};
    return answer.json()["token"].get<std::string>();
}

void ServiceTest::SetUp() {
    service_ = std::make_unique<RunningService>(configure(testConfig(folder_.path)));
    service_->addAccount(kEmail, kPassword);
    token_ = service_->signIn(kEmail, kPassword);
}

void ServiceTest::TearDown() { service_.reset(); }

}  // namespace hueloom::service::testing
