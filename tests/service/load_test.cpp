// Bounded load on loopback: 200 mentor answers streamed at once, 2,000
// recipe requests over 20 kept-alive connections, and meanwhile 50 clients
// that send their request head one byte a second. Every request must
// succeed, and the slow clients must be cut off by the head's deadline
// rather than hold the service.
#include <atomic>
#include <cstdio>
#include <thread>

#include <gtest/gtest.h>

#include "service_fixture.h"

namespace hueloom::service::testing {
namespace {

constexpr int kMentorStreams = 200;
constexpr int kRecipeConnections = 20;
constexpr int kRecipesPerConnection = 100;
constexpr int kSlowClients = 50;

class LoadTest : public ServiceTest {
protected:
    ServiceConfig configure(ServiceConfig config) override {
        config.headerTimeout = std::chrono::seconds(4);
        return config;
    }
};

TEST_F(LoadTest, ManyStreamsAndRecipesWhileSlowClientsDribble) {
    const auto port = service_->port();
    std::atomic<int> slowCut = 0, slowFailures = 0;
    std::vector<std::thread> slow;
    for (int i = 0; i < kSlowClients; ++i) {
        slow.emplace_back([&, port] {
            try {
                HttpConnection connection(port);
                const std::string head = "POST /recipe HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n";
                for (const char byte : head) {
                    connection.sendRaw(std::string(1, byte));
                    if (connection.closedByServer(std::chrono::milliseconds(1000))) {
                        ++slowCut;
                        return;
                    }
                }
            } catch (const std::runtime_error&) {
                ++slowCut;  // a send after the service closed
                return;
            }
            ++slowFailures;  // the whole head went through without being cut off
        });
    }

    const nlohmann::json mentorBody{
        {"stream", true},
        {"question", "How versatile is my current palette?"},
        {"context", {{"palette", {"Titanium White No.2 (Linseed Oil)", "Yellow Ochre", "Burnt Sienna", "Ultramarine Blue"}}}}};
    std::atomic<int> mentorDone = 0;
    std::vector<std::string> mentorProblems(kMentorStreams);
    std::vector<std::thread> mentors;
    for (int i = 0; i < kMentorStreams; ++i) {
        mentors.emplace_back([&, i, port] {
            try {
                const auto answer = httpRequest(port, "POST", "/mentor", mentorBody.dump(), bearer(token_));
                const auto lines = dataObjects(answer.body);
                if (answer.status == 200 && !lines.empty() && lines.back() == nlohmann::json{{"done", true}}) {
                    ++mentorDone;
                } else {
                    mentorProblems[i] = std::to_string(answer.status) + " " + answer.body.substr(0, 200);
                }
            } catch (const std::exception& error) {
                mentorProblems[i] = error.what();
            }
        });
    }

    // Twenty colours, each asked for a hundred times: the advice for a colour
    // and palette is kept, so most requests are answered from that store, as
    // the application's repeated asks are.
    auto recipeBody = [](int colour) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%02X%02X%02X", 40 + colour * 9, 120 - colour * 3, 90 + colour * 5);
        return nlohmann::json{{"targetHex", hex},
                              {"mixHex", "#5A6E6D"},
                              {"palette", {{{"code", "102"}}, {{"code", "402"}}, {{"code", "504"}}, {{"code", "113"}}}}}
            .dump();
    };
    std::atomic<int> recipesDone = 0;
    std::vector<std::string> recipeProblems(kRecipeConnections);
    std::vector<std::thread> recipes;
    for (int c = 0; c < kRecipeConnections; ++c) {
        recipes.emplace_back([&, c, port] {
            try {
                HttpConnection connection(port);
                for (int r = 0; r < kRecipesPerConnection; ++r) {
                    const auto answer = connection.send("POST", "/recipe", recipeBody((c + r) % 20), bearer(token_));
                    if (answer.status != 200 || !answer.json().contains("suggestions")) {
                        recipeProblems[c] = std::to_string(answer.status) + " " + answer.body.substr(0, 200);
                        return;
                    }
                    ++recipesDone;
                }
            } catch (const std::exception& error) {
                recipeProblems[c] = error.what();
            }
        });
    }

    for (auto& thread : mentors) thread.join();
    for (auto& thread : recipes) thread.join();
    for (auto& thread : slow) thread.join();

    EXPECT_EQ(mentorDone, kMentorStreams);
    for (int i = 0; i < kMentorStreams; ++i) EXPECT_EQ(mentorProblems[i], "") << "mentor stream " << i;
    EXPECT_EQ(recipesDone, kRecipeConnections * kRecipesPerConnection);
    for (int c = 0; c < kRecipeConnections; ++c) EXPECT_EQ(recipeProblems[c], "") << "recipe connection " << c;
    EXPECT_EQ(slowCut, kSlowClients);
    EXPECT_EQ(slowFailures, 0) << "slow clients sent a whole head without being cut off";
    // The service is still answering afterwards.
    EXPECT_EQ(httpRequest(port, "GET", "/health").status, 200);
}

}  // namespace
}  // namespace hueloom::service::testing
