#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/errors.h"
#include "common/task_pool.h"
#include "palette_mixer/generation_service.h"
#include "palette_mixer/mix_generation.h"
#include "support/random_mixer_weights.h"

namespace pm = hueloom::palette_mixer;
using namespace std::chrono_literals;
using Status = pm::GenerationOutcome::Status;

namespace {

// Longer than anything here should take; only keeps a broken build from hanging.
constexpr auto kHangGuard = 120s;

pm::PaintColor paint(const std::string& code, const std::string& name, const std::string& hex) {
    pm::PaintColor p;
    p.code = code;
    p.name = name;
    p.hex = hex;
    return p;
}

std::vector<pm::PaintColor> palette(std::size_t n) {
    std::vector<pm::PaintColor> paints;
    for (std::size_t i = 0; i < n; ++i) {
        const int shade = static_cast<int>(20 + 20 * i);
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%02X%02X%02X", shade, 255 - shade, (shade * 7) % 256);
        paints.push_back(paint(std::to_string(100 + i), "Paint" + std::to_string(i) + " Name", hex));
    }
    return paints;
}

const std::vector<std::byte>& weights() {
    static const auto bytes = hueloom::test::toBytes(hueloom::test::randomMixerFloats(11));
    return bytes;
}

constexpr pm::GenerationOptions kPairs{.includeTertiary = false, .includeQuaternary = false, .steps = 13};
constexpr pm::GenerationOptions kEverything{.includeTertiary = true, .includeQuaternary = true, .steps = 13};

// A one-time barrier a worker waits at until the test opens it.
struct Gate {
    std::promise<void> opened;
    std::shared_future<void> passed = opened.get_future().share();
    std::once_flag once;
    void open() {
        std::call_once(once, [this] { opened.set_value(); });
    }
    void wait() const { passed.wait(); }
};

// Opens the gate when the test ends, however it ends, so no worker waits forever.
struct OpenOnExit {
    std::shared_ptr<Gate> gate;
    ~OpenOnExit() { gate->open(); }
};

// A weights loader that waits at `gate` and counts its calls.
pm::GenerationService::WeightsLoader gatedLoader(std::shared_ptr<Gate> gate, std::shared_ptr<std::atomic<int>> calls) {
    return [gate, calls] {
        ++*calls;
        gate->wait();
        return weights();
    };
}

// Every outcome delivered, in arrival order.
class Outcomes {
public:
    static std::shared_ptr<Outcomes> make() { return std::make_shared<Outcomes>(); }

    pm::GenerationService::Done recorder(const std::shared_ptr<Outcomes>& self) {
        return [self](pm::GenerationOutcome outcome) {
            const std::lock_guard lock(self->mutex_);
            self->list_.push_back(std::move(outcome));
            self->arrived_.notify_all();
        };
    }

    // The outcome of `request`, once it has arrived.
    pm::GenerationOutcome waitFor(std::uint64_t request) {
        std::unique_lock lock(mutex_);
        const bool arrived = arrived_.wait_for(lock, kHangGuard, [&] { return find(request) != nullptr; });
        if (!arrived) throw std::runtime_error("no outcome for request " + std::to_string(request));
        return *find(request);
    }

    std::size_t count(std::uint64_t request) {
        const std::lock_guard lock(mutex_);
        std::size_t n = 0;
        for (const auto& outcome : list_) n += outcome.request == request ? 1 : 0;
        return n;
    }

    std::size_t total() {
        const std::lock_guard lock(mutex_);
        return list_.size();
    }

private:
    const pm::GenerationOutcome* find(std::uint64_t request) const {
        for (const auto& outcome : list_) {
            if (outcome.request == request) return &outcome;
        }
        return nullptr;
    }

    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<pm::GenerationOutcome> list_;
};

// The failure an outcome carries, as its message; "" when it did not fail.
template <class Error>
std::string failureOf(const pm::GenerationOutcome& outcome) {
    if (outcome.status != Status::Failed || !outcome.error) return "";
    try {
        std::rethrow_exception(outcome.error);
    } catch (const Error& error) {
        return error.what();
    } catch (...) {
        return "(another kind of error)";
    }
}

}  // namespace

TEST(GenerationService, ClampsStepsAndKeepsTheWeights) {
    int loads = 0;
    pm::GenerationService service([&] {
        ++loads;
        return weights();
    });
    const auto paints = palette(3);
    const auto many = service.generate({.includeTertiary = false, .includeQuaternary = false, .steps = 20}, paints);
    ASSERT_TRUE(many.has_value());
    EXPECT_EQ(many->mixes.size(), 3u + 3 * 13);
    const auto few = service.generate({.includeTertiary = false, .includeQuaternary = false, .steps = 1}, paints);
    ASSERT_TRUE(few.has_value());
    EXPECT_EQ(few->mixes.size(), 3u + 3 * 3);
    EXPECT_EQ(loads, 1);
    // The worker's mixer is the one the weights describe; the flags reach it by name.
    pm::PaintMixer mixer;
    mixer.loadFromBytes(weights());
    EXPECT_EQ(few->mixes,
              pm::generatePalette(paints, {.includeTertiary = false, .includeQuaternary = false, .steps = 3}, &mixer));
    const auto triples = service.generate({.includeTertiary = true, .includeQuaternary = false, .steps = 3}, palette(4));
    ASSERT_TRUE(triples.has_value());
    EXPECT_EQ(triples->mixes.size(), 4u + 6 * 3 + 4 * 4 * 3);
}

TEST(GenerationService, WorkerErrorsArriveAsFailures) {
    int loads = 0;
    pm::GenerationService service([&]() -> std::vector<std::byte> {
        if (++loads == 1) throw std::runtime_error("Unable to load asset");
        return weights();
    });
    auto outcomes = Outcomes::make();
    const auto unloaded = service.start(kPairs, palette(2), outcomes->recorder(outcomes));
    EXPECT_EQ(failureOf<std::runtime_error>(outcomes->waitFor(unloaded)), "Unable to load asset");
    // A failed load is not kept: the next request tries again.
    const auto loaded = service.start(kPairs, palette(2), outcomes->recorder(outcomes));
    EXPECT_EQ(outcomes->waitFor(loaded).status, Status::Generated);
    EXPECT_EQ(loads, 2);

    auto broken = palette(2);
    broken[1].hex = "#XYZ";
    const auto badHex = service.start(kPairs, broken, outcomes->recorder(outcomes));
    EXPECT_NE(failureOf<hueloom::FormatError>(outcomes->waitFor(badHex)), "");
    // The blocking form rethrows the worker's error unchanged.
    EXPECT_THROW(service.generate(kPairs, broken), hueloom::FormatError);

    pm::GenerationService shortWeights([] { return std::vector<std::byte>(1081864); });
    EXPECT_THROW(shortWeights.generate(kPairs, palette(2)), std::out_of_range);
}

TEST(GenerationService, NewestRequestWinsAndTheOlderIsToldAtOnce) {
    auto gate = std::make_shared<Gate>();
    auto loads = std::make_shared<std::atomic<int>>(0);
    pm::GenerationService service(gatedLoader(gate, loads));
    // Declared after the service so that it opens first: the service's
    // destructor waits for a loader call in progress.
    const OpenOnExit openGate{gate};
    auto outcomes = Outcomes::make();

    // The first worker waits in the weights load, so neither request can finish.
    const auto older = service.start(kEverything, palette(9), outcomes->recorder(outcomes));
    const auto newer = service.start(kPairs, palette(2), outcomes->recorder(outcomes));
    EXPECT_EQ(service.latestRequest(), newer);
    const auto superseded = outcomes->waitFor(older);
    EXPECT_EQ(superseded.status, Status::Superseded);
    EXPECT_TRUE(superseded.mixes.empty());
    EXPECT_EQ(outcomes->count(newer), 0u);

    gate->open();
    const auto won = outcomes->waitFor(newer);
    ASSERT_EQ(won.status, Status::Generated);
    EXPECT_EQ(won.mixes.size(), 2u + 13);
    hueloom::TaskPool::shared().waitUntilIdle();
    EXPECT_EQ(outcomes->count(older), 1u);  // the older worker's own end added nothing
    EXPECT_EQ(outcomes->total(), 2u);
    EXPECT_EQ(*loads, 1);

    // The blocking form answers nothing for a superseded request, at once.
    auto blockingGate = std::make_shared<Gate>();
    pm::GenerationService blocking(gatedLoader(blockingGate, loads));
    std::future<std::optional<pm::GenerationResult>> first, second;
    const OpenOnExit openBlockingGate{blockingGate};  // before the futures wait, whatever happens
    first = std::async(std::launch::async, [&] { return blocking.generate(kEverything, palette(9)); });
    while (blocking.latestRequest() < 1) std::this_thread::yield();
    second = std::async(std::launch::async, [&] { return blocking.generate(kPairs, palette(2)); });
    ASSERT_EQ(first.wait_for(kHangGuard), std::future_status::ready);
    EXPECT_FALSE(first.get().has_value());
    blockingGate->open();
    ASSERT_EQ(second.wait_for(kHangGuard), std::future_status::ready);
    const auto secondResult = second.get();
    ASSERT_TRUE(secondResult.has_value());
    EXPECT_EQ(secondResult->mixes.size(), 2u + 13);
}

TEST(GenerationService, TimeoutArrivesWhileTheWorkerRunsAndItsLateResultIsDropped) {
    auto gate = std::make_shared<Gate>();
    auto loads = std::make_shared<std::atomic<int>>(0);
    pm::GenerationService service(gatedLoader(gate, loads), 50ms);
    const OpenOnExit openGate{gate};
    auto outcomes = Outcomes::make();

    const auto request = service.start(kPairs, palette(2), outcomes->recorder(outcomes));
    const auto timedOut = outcomes->waitFor(request);
    // The worker is still held at the gate: the limit did not wait for it.
    EXPECT_EQ(failureOf<pm::GenerationTimeoutError>(timedOut), "Palette generation timed out after 50 ms");
    EXPECT_EQ(*loads, 1);

    gate->open();
    hueloom::TaskPool::shared().waitUntilIdle();
    EXPECT_EQ(outcomes->total(), 1u);  // the late mixes were dropped

    // The blocking form throws the timeout.
    auto slowGate = std::make_shared<Gate>();
    pm::GenerationService blocking(gatedLoader(slowGate, loads), 20ms);
    const OpenOnExit openSlowGate{slowGate};
    EXPECT_THROW(blocking.generate(kPairs, palette(2)), pm::GenerationTimeoutError);
}

// Once the destructor has returned, the service calls nothing of its owner's:
// no done (each is destroyed uncalled) and no weights loader.
TEST(GenerationService, DestroyedServiceCallsNothingBack) {
    auto& pool = hueloom::TaskPool::shared();
    {
        // Queued work: every pool worker is held, so the generation cannot begin
        // before the service is gone.
        auto gate = std::make_shared<Gate>();
        const OpenOnExit openGate{gate};
        for (unsigned k = 0; k < pool.workerCount(); ++k) pool.submit([gate] { gate->wait(); });
        auto loads = std::make_shared<std::atomic<int>>(0);
        auto calls = std::make_shared<std::atomic<int>>(0);
        auto captured = std::make_shared<int>(0);
        const std::weak_ptr<int> capturedByDone = captured;
        {
            pm::GenerationService service([loads] {
                ++*loads;
                return weights();
            });
            service.start(kPairs, palette(2), [calls, captured = std::move(captured)](pm::GenerationOutcome) { ++*calls; });
        }
        EXPECT_TRUE(capturedByDone.expired()) << "the undelivered callback outlived the service";
        gate->open();
        pool.waitUntilIdle();
        EXPECT_EQ(*calls, 0);
        EXPECT_EQ(*loads, 0);
    }
    {
        // Running work: the worker has its weights and is generating.
        auto loaded = std::make_shared<std::promise<void>>();
        auto destroyed = std::make_shared<std::atomic<bool>>(false);
        auto calledAfter = std::make_shared<std::atomic<bool>>(false);
        {
            pm::GenerationService service([loaded] {
                loaded->set_value();
                return weights();
            });
            service.start(kEverything, palette(9), [destroyed, calledAfter](pm::GenerationOutcome) {
                if (*destroyed) *calledAfter = true;
            });
            loaded->get_future().wait();
        }
        *destroyed = true;
        pool.waitUntilIdle();
        EXPECT_FALSE(*calledAfter);
    }
    {
        // Destroyed from inside its own callback: no deadlock.
        auto service = std::make_unique<pm::GenerationService>([] { return weights(); });
        auto answered = std::make_shared<std::promise<pm::GenerationOutcome::Status>>();
        auto status = answered->get_future();
        service->start(kPairs, palette(2), [&service, answered](pm::GenerationOutcome outcome) {
            service.reset();
            answered->set_value(outcome.status);
        });
        ASSERT_EQ(status.wait_for(kHangGuard), std::future_status::ready);
        EXPECT_EQ(status.get(), Status::Generated);
        EXPECT_EQ(service, nullptr);
    }
}

// Earlier predictions handed to the service reach the worker: an added
// paint's mixtures are all that is predicted, and the outcome carries the
// run's predictions for the cache.
TEST(GenerationService, ReusesKnownPredictionsAndReportsThem) {
    pm::GenerationService service([] { return weights(); });
    const auto before = service.generate(kEverything, palette(4));
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(before->predictedCount, before->mixes.size() - 4);
    EXPECT_EQ(before->predictions.entries.size(), before->mixes.size() - 4);

    const auto known = std::make_shared<const pm::KnownPredictions>(before->predictions);
    const auto after = service.generate(kEverything, palette(5), known);
    const auto fromScratch = service.generate(kEverything, palette(5));
    ASSERT_TRUE(after.has_value() && fromScratch.has_value());
    EXPECT_EQ(after->mixes, fromScratch->mixes);
    EXPECT_EQ(after->predictions, fromScratch->predictions);
    EXPECT_EQ(after->predictedCount, pm::mixtureCount(5, kEverything) - pm::mixtureCount(4, kEverything) - 1);
}
