#pragma once
// A real hueloom-service on 127.0.0.1 with an ephemeral port, a data folder
// of its own and a clock the test moves, running on its own thread for the
// length of a test.
#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "service.h"
#include "test_http_client.h"

namespace hueloom::service::testing {

struct TemporaryFolder {
    TemporaryFolder();
    ~TemporaryFolder();
    std::filesystem::path path;
};

// A configuration for tests: loopback, port 0, the folder as data folder.
ServiceConfig testConfig(const std::filesystem::path& dataDir);

class RunningService {
public:
    // Adds the account before the service starts, when given.
    explicit RunningService(ServiceConfig config);
    ~RunningService();

    std::uint16_t port() const { return service_->port(); }
    Service& service() { return *service_; }
    void advanceClock(std::int64_t seconds) { now_ += seconds; }
    std::int64_t now() const { return now_; }
    void addAccount(const std::string& email, const std::string& password);
    // Signs in through POST /auth/login; fails the test otherwise.
    std::string signIn(const std::string& email, const std::string& password);
    void stop();

private:
    std::atomic<std::int64_t> now_;
    std::unique_ptr<Service> service_;
    std::thread thread_;
};

// A fixture with a service and one account, "painter@example.com".
class ServiceTest : public ::testing::Test {
protected:
    static constexpr const char* kEmail = "painter@example.com";
    static constexpr const char* kPassword = "linseed and turpentine";

    void SetUp() override;
    void TearDown() override;
    virtual ServiceConfig configure(ServiceConfig config) { return config; }

    TemporaryFolder folder_;
    std::unique_ptr<RunningService> service_;
    std::string token_;
};

}  // namespace hueloom::service::testing
