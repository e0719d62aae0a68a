// The mentor through a chat model: a fake OpenAI-compatible server on
// loopback streams pieces (or fails), and the service passes them on.
#include <atomic>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "chat_model_mentor.h"
#include "service_fixture.h"

namespace hueloom::service::testing {
namespace {

// How the fake model answers.
enum class Upstream { Pieces, FailMidStream, Refuses, Endless };

// Stands in for an OpenAI-compatible chat endpoint on loopback. It keeps the last request body and
// Authorization header, and answers according to behaviour_.
class FakeChatModel {
public:
    explicit FakeChatModel(Upstream behaviour) : behaviour_(behaviour) {
        // Each request overwrites received_ and authorization_, so tests read them after the
        // service's call has gone through.
        server_.Post("/v1/chat/completions", [this](const httplib::Request& request, httplib::Response& response) {
            received_ = nlohmann::json::parse(request.body);
            authorization_ = request.get_header_value("Authorization");
            if (behaviour_ == Upstream::Refuses) {
                // A refusal is a plain 503 with an error body and no stream.
                response.status = 503;
                response.set_content(R"({"error":{"message":"model is loading"}})", "application/json");
                return;
            }
            // Answers as server-sent events: each piece is a "data:" line holding a chunk with a
            // content delta, followed by a blank line.
            response.set_chunked_content_provider("text/event-stream", [this](std::size_t, httplib::DataSink& sink) {
                auto piece = [&](const std::string& text) {
                    const nlohmann::json chunk{{"choices", {{{"index", 0}, {"delta", {{"content", text}}}}}}};
                    const auto line = "data: " + chunk.dump() + "\n\n";
                    return sink.write(line.data(), line.size());
                };
                // An SSE comment line comes first, which the service has to skip rather than pass
                // on; 22 is that string's byte length.
                sink.write(": keep-alive comment\n\n", 22);
                piece("Warm ");
                piece("it with ");
                // Returning false from the provider ends the response without [DONE], as a dropped
                // connection would.
                if (behaviour_ == Upstream::FailMidStream) return false;  // the connection drops
                if (behaviour_ == Upstream::Endless) {
                    // At most 400 pieces 25 ms apart, about 10 seconds, which is longer than the
                    // 5-second waits in the tests below.
                    for (int i = 0; i < 400; ++i) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(25));
                        // A failed write means the reader at the other end has closed, and
                        // clientGone_ records that.
                        if (!piece("more ")) {
                            clientGone_ = true;
                            return false;
                        }
                    }
                    // Running out of pieces here leaves clientGone_ false, so only a failed write
                    // sets it.
                    return false;
                }
                piece("Burnt Sienna.");
                // 14 is the byte length of the terminator line; sink.done() then ends the chunked
                // body.
                sink.write("data: [DONE]\n\n", 14);
                sink.done();
                return true;
            });
        });
        // Binding before listening gives the port, which start hands to the service config, before
        // the server thread runs.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~FakeChatModel() {
        // stop() makes listen_after_bind return, which lets the join below finish; joining first
        // would wait forever.
        server_.stop();
        thread_.join();
    }
    int port() const { return port_; }
    nlohmann::json received() const { return received_; }
    std::string authorization() const { return authorization_; }
    bool clientGone() const { return clientGone_; }

private:
    Upstream behaviour_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    nlohmann::json received_;
    std::string authorization_;
    // Atomic because the server thread writes it while the test thread polls it.
    std::atomic<bool> clientGone_ = false;
};

class ChatModelTest : public ::testing::Test {
protected:
    // Builds a new fake model and a new running service pointed at it, then creates one account,
    // signs it in and keeps its token in token_.
    void start(Upstream behaviour, bool acceptsImages = false) {
        model_ = std::make_unique<FakeChatModel>(behaviour);
        // Each start gets a data folder of its own, so the account is new to it.
        const auto dataDir = folder_.path / std::to_string(starts_++);
        std::filesystem::create_directories(dataDir);
        auto config = testConfig(dataDir);
        // The key file ends in a newline, but the test below expects the header to carry the key
        // without it.
        std::ofstream(folder_.path / "model.key") << "sk-studio-key\n";
        // The base URL ends in /v1 and the fake answers at /v1/chat/completions, so the service
        // must add chat/completions to it.
        config.chatModel = ChatModelConfig{"http://127.0.0.1:" + std::to_string(model_->port()) + "/v1", "mentor-7b",
                                           folder_.path / "model.key", acceptsImages};
        service_ = std::make_unique<RunningService>(config);
        service_->addAccount("painter@example.com", "linseed and turpentine");
        token_ = service_->signIn("painter@example.com", "linseed and turpentine");
    }

    std::vector<nlohmann::json> ask(const nlohmann::json& body) {
        const auto answer = httpRequest(service_->port(), "POST", "/mentor", body.dump(), bearer(token_));
        // Upstream failures also arrive with status 200, because they are reported as lines in the
        // streamed body.
        EXPECT_EQ(answer.status, 200) << answer.body;
        return dataObjects(answer.body);
    }

    TemporaryFolder folder_;
    int starts_ = 0;
    std::unique_ptr<FakeChatModel> model_;
    std::unique_ptr<RunningService> service_;
    std::string token_;
};

// Shared context; the system prompt must contain its exact dump() text.
const nlohmann::json kContext{{"hex", "#C0652A"}, {"palette", {"Yellow Ochre", "Burnt Sienna"}}, {"entryPoint", "mentor_icon"}};

TEST_F(ChatModelTest, PiecesArePassedOnInOrderThenDone) {
    start(Upstream::Pieces);
    const auto lines = ask({{"stream", true},
                            {"messages",
                             {{{"role", "user"}, {"content", "Too cold?"}},
                              {{"role", "assistant"}, {"content", "A little."}},
                              {{"role", "user"}, {"content", "How do I warm it?"}}}},
                            {"context", kContext}});
    // The three pieces in the fake's order, then a done line; the keep-alive comment and [DONE]
    // must not appear.
    const std::vector<nlohmann::json> expected = {
        {{"text", "Warm "}}, {{"text", "it with "}}, {{"text", "Burnt Sienna."}}, {{"done", true}}};
    EXPECT_EQ(lines, expected);

    // What went up: the model, streaming, a system prompt with the context, then the conversation.
    const auto sent = model_->received();
    EXPECT_EQ(sent["model"], "mentor-7b");
    EXPECT_EQ(sent["stream"], true);
    const auto& messages = sent["messages"];
    // One system message, followed by the three conversation messages unchanged and in order.
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0]["role"], "system");
    EXPECT_NE(messages[0]["content"].get<std::string>().find(kContext.dump()), std::string::npos);
    EXPECT_EQ(messages[1], (nlohmann::json{{"role", "user"}, {"content", "Too cold?"}}));
    EXPECT_EQ(messages[2], (nlohmann::json{{"role", "assistant"}, {"content", "A little."}}));
    EXPECT_EQ(messages[3], (nlohmann::json{{"role", "user"}, {"content", "How do I warm it?"}}));
    // The key read from the file is sent as a bearer credential.
    EXPECT_EQ(model_->authorization(), "Bearer sk-studio-key");
}

TEST_F(ChatModelTest, UpstreamFailuresBecomeErrorLines) {
    struct Case {
        const char* name;
        Upstream behaviour;
        std::vector<nlohmann::json> expected;
    };
    // On a mid-stream drop, the pieces already sent come before the error line; on a refusal, the
    // error line is all there is.
    const std::vector<Case> cases = {
        {"fails mid-stream", Upstream::FailMidStream,
         {{{"text", "Warm "}}, {{"text", "it with "}}, {{"error", "ai_unavailable"}}}},
        {"refuses", Upstream::Refuses, {{{"error", "ai_unavailable"}}}},
    };
    for (const auto& c : cases) {
        // start replaces model_ before service_, so resetting here stops the old service before
        // its fake model is destroyed.
        service_.reset();
        start(c.behaviour);
        // This body sends a single question instead of a message list.
        EXPECT_EQ(ask({{"stream", true}, {"question", "How do I warm it?"}, {"context", kContext}}), c.expected) << c.name;
    }
}

TEST_F(ChatModelTest, ACritiqueSendsThePictureAsAnImageInputWhenTheModelTakesOne) {
    for (const bool acceptsImages : {true, false}) {
        service_.reset();
        // Image support is turned on, then off, each time with a new service.
        start(Upstream::Pieces, acceptsImages);
        auto context = nlohmann::json::object();
        // The context holds only an image.
        context["image"] = "SGVsbG8=";
        ask({{"stream", true}, {"question", "Please critique my painting."}, {"context", context}});
        const auto sent = model_->received();
        const auto& last = sent["messages"].back();
        // In both modes the image data must stay out of the system prompt.
        EXPECT_EQ(sent["messages"][0]["content"].get<std::string>().find("SGVsbG8="), std::string::npos)
            << "the picture went up as text";
        if (acceptsImages) {
            ASSERT_TRUE(last["content"].is_array());
            // With image support, the last user message becomes a content array, with the picture
            // as a JPEG data URL in its second element.
            EXPECT_EQ(last["content"][1]["image_url"]["url"], "data:image/jpeg;base64,SGVsbG8=");
        } else {
            ASSERT_TRUE(last["content"].is_string());
            // Without image support, the last message stays text and carries a note that images
            // cannot be seen.
            EXPECT_NE(last["content"].get<std::string>().find("cannot see images"), std::string::npos);
        }
    }
}

TEST_F(ChatModelTest, AClientThatLeavesStopsTheUpstreamRequest) {
    start(Upstream::Endless);
    {
        // A raw connection that the test drops mid-answer by leaving this block.
        HttpConnection client(service_->port());
        const nlohmann::json body{{"stream", true}, {"question", "Go on"}, {"context", kContext}};
        client.sendRaw("POST /mentor HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nAuthorization: Bearer " +
                       token_ + "\r\nContent-Length: " + std::to_string(body.dump().size()) + "\r\n\r\n" + body.dump());
        // 200 ms lets the stream get going, which is several 25 ms pieces.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }  // the client closes its connection mid-answer
    // The service has up to 5 seconds to close its upstream request. The fake would keep writing
    // for about 10, so only a closed upstream sets the flag in time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!model_->clientGone() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(model_->clientGone()) << "the upstream kept streaming to a service whose client had left";
}

TEST_F(ChatModelTest, StoppingTheServiceClosesStreamsInFlight) {
    start(Upstream::Endless);
    HttpConnection client(service_->port());
    const nlohmann::json body{{"stream", true}, {"question", "Go on"}, {"context", kContext}};
    client.sendRaw("POST /mentor HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nAuthorization: Bearer " +
                   token_ + "\r\nContent-Length: " + std::to_string(body.dump().size()) + "\r\n\r\n" + body.dump());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Stops the service while the stream is still running.
    service_->stop();  // returns once the loop has ended
    // The client must see the server close its end within 2 seconds.
    EXPECT_TRUE(client.closedByServer(std::chrono::seconds(2))) << "the stream stayed open after the stop";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The upstream request must also be closed, which the fake sees as a failed write.
    while (!model_->clientGone() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(model_->clientGone()) << "the upstream request outlived the service's stop";
}

}  // namespace
}  // namespace hueloom::service::testing
