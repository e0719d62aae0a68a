// hueloom-service under requests as the application sends them, on loopback:
// POST /recipe for a 15-paint palette at 1 and 4 concurrent clients (p50 and
// p95 latency), and the engine mentor's time to its first "data: " line.
// The palette's mixtures are generated once before timing, as a running
// service keeps them for the next request.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include "bench_main.h"
#include "accounts.h"
#include "service.h"
#include "test_http_client.h"

namespace {

using namespace hueloom::service;
using hueloom::service::testing::HttpConnection;

// Fifteen paints across the wheel, as a full studio palette.
const std::vector<std::string> kPaletteCodes = {"102", "401", "402", "404", "502", "504", "310", "113",
                                                "506", "511", "119", "125", "126", "121", "129"};
const std::vector<std::string> kTargets = {"#2E7D7A", "#C0652A", "#6B7037", "#E5A3A0", "#3D62A8", "#8A5A3C",
                                           "#D8C29A", "#6C5A8A", "#F2D43A", "#2F4A25"};

// A colour never asked before, so the service's store of advice cannot answer it.
std::string freshTarget() {
    static std::atomic<int> next = 0;
    const int n = next++;
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X", 30 + (n * 37) % 200, 30 + (n * 61) % 200, 30 + (n * 89) % 200);
    return hex;
}

class BenchService {
public:
    BenchService() {
        folder_ = std::filesystem::temp_directory_path() / ("hueloom-bench-service-" + std::to_string(std::random_device{}()));
        ServiceConfig config = defaultConfig();
        config.port = 0;
        config.dataDir = folder_;
        {
            const auto store = openAccountStore(folder_);
            Accounts(*store).addAccount("bench@example.com", "a bench password");
        }
        service_ = std::make_unique<Service>(config);
        thread_ = std::thread([this] { service_->run(false); });
        HttpConnection connection(port());
        const auto answer =
            connection.send("POST", "/auth/login", R"({"email":"bench@example.com","password":"a bench password"})");
        token_ = answer.json()["token"].get<std::string>();
    }
    ~BenchService() {
        service_->stop();
        thread_.join();
        service_.reset();
        std::filesystem::remove_all(folder_);
    }
    std::uint16_t port() const { return service_->port(); }
    std::map<std::string, std::string> auth() const { return {{"Authorization", "Bearer " + token_}}; }

private:
    std::filesystem::path folder_;
    std::unique_ptr<Service> service_;
    std::thread thread_;
    std::string token_;
};

BenchService& service() {
    static BenchService running;
    return running;
}

std::string recipeBody(const std::string& target) {
    nlohmann::json body{{"targetHex", target}, {"palette", nlohmann::json::array()}};
    for (const auto& code : kPaletteCodes) body["palette"].push_back({{"code", code}});
    return body.dump();
}

double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5)];
}

void reportLatencies(benchmark::State& state, const std::vector<double>& milliseconds) {
    state.counters["p50_ms"] = percentile(milliseconds, 0.5);
    state.counters["p95_ms"] = percentile(milliseconds, 0.95);
    state.counters["requests"] = static_cast<double>(milliseconds.size());
}

// Each iteration: `clients` connections, each sending 10 recipe requests in
// turn, every one for a colour not asked before (the advice is computed).
void BM_RecipeLatency(benchmark::State& state) {
    auto& running = service();
    const int clients = static_cast<int>(state.range(0));
    constexpr int kRequestsPerClient = 10;
    {  // the palette's mixtures and its additions, made once, as on a running service
        HttpConnection warm(running.port());
        warm.send("POST", "/recipe", recipeBody(kTargets[0]), running.auth());
    }
    std::vector<double> latencies;
    std::mutex mutex;
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (int c = 0; c < clients; ++c) {
            threads.emplace_back([&, c] {
                HttpConnection connection(running.port());
                for (int r = 0; r < kRequestsPerClient; ++r) {
                    const auto body = recipeBody(freshTarget());
                    const auto start = std::chrono::steady_clock::now();
                    const auto answer = connection.send("POST", "/recipe", body, running.auth());
                    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
                    if (answer.status != 200) std::abort();
                    std::lock_guard lock(mutex);
                    latencies.push_back(took.count());
                }
            });
        }
        for (auto& thread : threads) thread.join();
    }
    reportLatencies(state, latencies);
}
BENCHMARK(BM_RecipeLatency)->Arg(1)->Arg(4)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// The time from sending a chip question to the first "data: " line.
void BM_MentorFirstLine(benchmark::State& state) {
    auto& running = service();
    nlohmann::json palette = nlohmann::json::array();
    for (const auto* name : {"Titanium White No.2 (Linseed Oil)", "Cadmium Yellow Lemon", "Cadmium Yellow",
                             "Cadmium Yellow Deep", "Cadmium Orange", "Cadmium Red", "Alizarin Claret",
                             "Ultramarine Blue", "Cobalt Blue", "Viridian", "Yellow Ochre", "Burnt Sienna",
                             "Burnt Umber", "Raw Umber", "Ivory Black"}) {
        palette.push_back(name);
    }
    const char* question = state.range(0) == 0 ? "How versatile is my current palette?" : "How do I get closer to my target color?";
    const nlohmann::json body{{"stream", true}, {"question", question},
                              {"context", {{"hex", "#6B7037"}, {"palette", palette}, {"entryPoint", "mentor_icon"}}}};
    HttpConnection(running.port()).send("POST", "/mentor", body.dump(), running.auth());  // mixtures made once
    std::vector<double> firstLines;
    for (auto _ : state) {
        HttpConnection connection(running.port());
        const auto answer = connection.send("POST", "/mentor", body.dump(), running.auth());
        if (!answer.firstDataLine) std::abort();
        firstLines.push_back(std::chrono::duration<double, std::milli>(*answer.firstDataLine).count());
    }
    reportLatencies(state, firstLines);
    state.SetLabel(question);
}
BENCHMARK(BM_MentorFirstLine)->Arg(0)->Arg(1)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

HUELOOM_BENCHMARK_MAIN()
