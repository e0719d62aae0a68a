/*
 * Runs each generation request on the shared task pool and delivers at most one outcome per
 * request through its done callback, from whichever of the worker, the deadline or a newer request
 * gets there first. All shared bookkeeping lives in State, which pool tasks hold strongly and
 * deadline closures weakly, so it can outlive the service. start numbers the request, registers it
 * in open, arms a deadline, schedules superseding of older requests and submits work. answer
 * removes a request from open under the mutex, which is what limits each request to one answer.
 * The destructor marks the state closed and waits for running callbacks other than its own
 * thread's.
 */
#include "palette_mixer/generation_service.h"

#include <algorithm>
#include <condition_variable>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "common/assets.h"
#include "common/deadline_timer.h"
#include "common/log.h"
#include "common/task_pool.h"
#include "palette_mixer/mix_generation.h"
#include "palette_mixer/neural/paint_mixer.h"

namespace hueloom::palette_mixer {

namespace {

// The services whose `done` or weights loader this thread is running now,
// innermost last: a service destroyed from inside its own callback must not
// wait for that very call.
thread_local std::vector<const void*> callbacksOnThisThread;

class CallbackScope {
public:
    // Pushed on construction and popped on destruction, so the mark holds even when the callback
    // throws.
    explicit CallbackScope(const void* state) { callbacksOnThisThread.push_back(state); }
    ~CallbackScope() { callbacksOnThisThread.pop_back(); }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;
};

// How many of this service's callbacks this thread is inside, which is the number the destructor
// must not wait for.
unsigned callbacksOfOnThisThread(const void* state) {
    return static_cast<unsigned>(std::count(callbacksOnThisThread.begin(), callbacksOnThisThread.end(), state));
}

GenerationOutcome superseded() {
    GenerationOutcome outcome;
    outcome.status = GenerationOutcome::Status::Superseded;
    return outcome;
}

GenerationOutcome failed(std::exception_ptr error) {
    GenerationOutcome outcome;
    outcome.status = GenerationOutcome::Status::Failed;
    outcome.error = std::move(error);
    return outcome;
}

}  // namespace

struct GenerationService::State {
    State(WeightsLoader loader, std::chrono::milliseconds limit) : loadWeights(std::move(loader)), timeLimit(limit) {}

    // An unanswered request: its callback and the deadline timer that would fail it.
    struct Open {
        Done done;
        DeadlineTimer::Id deadline = 0;  // 0 until the deadline is set
    };

    const WeightsLoader loadWeights;
    const std::chrono::milliseconds timeLimit;

    std::mutex mutex;
    std::condition_variable callbackEnded;
    // Number of the newest request; the first is 1, so 0 means none yet.
    std::uint64_t counter = 0;
    // Ordered by number, which lets supersedeOlderThan stop at the first request not older than n.
    std::map<std::uint64_t, Open> open;  // requests not answered yet
    unsigned callbacksRunning = 0;       // done or loader calls in progress
    bool closed = false;                 // the service is gone

    // Separate from mutex, so a slow load does not hold up answers, start or the destructor; other
    // workers needing weights wait here and reuse the result.
    std::mutex weightsMutex;  // one load at a time
    std::shared_ptr<const std::vector<std::byte>> weights;

    void endCallback() {
        const std::lock_guard lock(mutex);
        --callbacksRunning;
        // Wakes the destructor, which waits for callbacksRunning to fall.
        callbackEnded.notify_all();
    }

    // Delivers `outcome` to request n unless it has been answered already or
    // the service is gone.
    void answer(std::uint64_t n, GenerationOutcome outcome) {
        Open request;
        {
            const std::lock_guard lock(mutex);
            if (closed) return;
            const auto found = open.find(n);
            if (found == open.end()) return;
            // Taking the request out of open under the lock means that of the worker, the deadline
            // and a superseding pass, only the first answers it.
            request = std::move(found->second);
            open.erase(found);
            // Counted before the lock is released, so a destructor starting now waits for this
            // call.
            ++callbacksRunning;
        }
        if (request.deadline != 0) DeadlineTimer::shared().cancel(request.deadline);
        outcome.request = n;
        {
            const CallbackScope scope(this);
            try {
                // Called without the mutex held, so done may start another request or read
                // latestRequest without deadlock.
                request.done(std::move(outcome));
            } catch (const std::exception& error) {
                log::write(std::string("GenerationService: a completion callback failed: ") + error.what());
            } catch (...) {
                log::write("GenerationService: a completion callback failed");
            }
            request.done = nullptr;  // what it captured goes while the service still counts the call
        }
        endCallback();
    }

    void supersedeOlderThan(std::uint64_t n) {
        std::vector<std::uint64_t> older;
        {
            const std::lock_guard lock(mutex);
            // Collected under the lock and answered after it, because answer takes the same lock.
            for (auto it = open.begin(); it != open.end() && it->first < n; ++it) older.push_back(it->first);
        }
        for (const auto request : older) answer(request, superseded());
    }

    // Whether request n still wants its work done.
    bool wanted(std::uint64_t n) {
        const std::lock_guard lock(mutex);
        // A later start changes counter, so an overtaken request reports false even while it is
        // still open.
        return !closed && n == counter && open.contains(n);
    }

    // The weights, loaded on first need; null when the service is gone
    // (its loader may no longer be called).
    std::shared_ptr<const std::vector<std::byte>> sharedWeights() {
        const std::lock_guard weightsLock(weightsMutex);
        if (weights) return weights;
        {
            const std::lock_guard lock(mutex);
            if (closed) return nullptr;
            ++callbacksRunning;
        }
        // Ends the counted call on every exit, including a throwing loader.
        struct End {
            State& state;
            ~End() { state.endCallback(); }
        } end{*this};
        const CallbackScope scope(this);
        // Kept only once loaded: a failed load is tried again on the next request.
        weights = std::make_shared<const std::vector<std::byte>>(loadWeights());
        return weights;
    }

    // The pool task of request n.
    void work(std::uint64_t n, const GenerationOptions& options, std::vector<PaintColor> paints,
              std::shared_ptr<const KnownPredictions> known) {
        if (!wanted(n)) return;  // answered or overtaken before it began: skip the work
        GenerationOutcome outcome;
        try {
            GenerationRequest request;
            request.options = options;
            request.neuralWeights = sharedWeights();
            // Returns without answering: the deadline still fails the request if nothing else
            // answers it first, and a closed service wants no answer.
            if (!request.neuralWeights || !wanted(n)) return;
            request.paints = std::move(paints);
            request.known = std::move(known);
            GenerationRun run = _generateRunInWorker(request);
            outcome.mixes = std::move(run.mixes);
            outcome.predictions = std::move(run.predictions);
            outcome.predictedCount = run.predictedCount;
            outcome.status = GenerationOutcome::Status::Generated;
        } catch (...) {
            outcome = failed(std::current_exception());
        }
        {
            const std::lock_guard lock(mutex);
            // A newer request arrived during the run, so its result is replaced by Superseded
            // rather than shown.
            if (n != counter) outcome = superseded();
        }
        answer(n, std::move(outcome));
    }
};

GenerationService::GenerationService(WeightsLoader loadWeights, std::chrono::milliseconds timeLimit)
    : state_(std::make_shared<State>(std::move(loadWeights), timeLimit)) {}

GenerationService::~GenerationService() {
    std::vector<State::Open> dropped;
    {
        std::unique_lock lock(state_->mutex);
        state_->closed = true;
        // Moved out and destroyed after the lock is released, so their captures are never
        // destroyed while it is held.
        for (auto& [n, request] : state_->open) dropped.push_back(std::move(request));
        state_->open.clear();
        const unsigned own = callbacksOfOnThisThread(state_.get());
        // Waits for every running callback except this thread's own. When the service is destroyed
        // inside its own done, own and callbacksRunning are both 1, so the wait ends at once
        // instead of deadlocking.
        state_->callbackEnded.wait(lock, [&] { return state_->callbacksRunning == own; });
    }
    for (const auto& request : dropped) {
        // Cancelled outside the lock; a deadline that fires anyway finds the service closed and
        // does nothing.
        if (request.deadline != 0) DeadlineTimer::shared().cancel(request.deadline);
    }
    // `dropped` goes here: the undelivered callbacks are destroyed uncalled.
}

GenerationOptions GenerationService::clampedOptions(const GenerationOptions& options) {
    GenerationOptions clamped = options;
    // Steps of 20 become 13 and 1 becomes 3; the flags pass unchanged.
    clamped.steps = std::clamp(options.steps, kMinSteps, kMaxSteps);
    return clamped;
}

std::uint64_t GenerationService::latestRequest() const {
    const std::lock_guard lock(state_->mutex);
    return state_->counter;
}

std::vector<std::byte> GenerationService::_loadNeuralWeights() {
    const auto bytes = assets::find(PaintMixer::kWeightsAssetPath);
    if (!bytes) throw std::runtime_error("Unable to load asset: " + std::string(PaintMixer::kWeightsAssetPath));
    // Copies the asset bytes into a vector the caller owns.
    return {bytes->begin(), bytes->end()};
}

std::vector<MixedColor> GenerationService::_generatePaletteInWorker(const GenerationRequest& request) {
    return _generateRunInWorker(request).mixes;
}

GenerationRun GenerationService::_generateRunInWorker(const GenerationRequest& request) {
    std::optional<PaintMixer> mixer;
    // Without weights no mixer is built, and generatePaletteReusing gets null.
    if (request.neuralWeights) {
        mixer.emplace();
        mixer->loadFromBytes(*request.neuralWeights);
    }
    GenerationRun run =
        generatePaletteReusing(request.paints, request.options, mixer ? &*mixer : nullptr, request.known.get());
    log::write("GenerationService: " + std::to_string(run.mixes.size()) + " mixtures, " +
               std::to_string(run.predictedCount) + " of them predicted");
    return run;
}

std::uint64_t GenerationService::start(const GenerationOptions& options, std::vector<PaintColor> paints, Done done,
                                      std::shared_ptr<const KnownPredictions> known) {
    const GenerationOptions clamped = clampedOptions(options);

    std::uint64_t n = 0;
    bool supersedes = false;
    {
        const std::lock_guard lock(state_->mutex);
        n = ++state_->counter;
        // Any open request is older than n and must be superseded.
        supersedes = !state_->open.empty();
        state_->open.emplace(n, State::Open{std::move(done), 0});
    }

    // The time limit runs from now, on the one deadline thread; the worker is
    // never waited for. The deadline holds the state weakly: it must not keep
    // a destroyed service's leftovers alive for two minutes.
    const std::weak_ptr<State> weak = state_;
    const auto limit = state_->timeLimit;
    const auto deadline = DeadlineTimer::shared().at(DeadlineTimer::Clock::now() + limit, [weak, n, limit] {
        const auto state = weak.lock();
        if (!state) return;
        state->answer(n, failed(std::make_exception_ptr(GenerationTimeoutError(
                             "Palette generation timed out after " + std::to_string(limit.count()) + " ms"))));
    });
    {
        const std::lock_guard lock(state_->mutex);
        const auto request = state_->open.find(n);
        // The request may already have been answered by now. Its deadline id is then not stored,
        // and the deadline, when it fires, finds nothing to answer.
        if (request != state_->open.end()) request->second.deadline = deadline;
    }
    if (supersedes) {
        // Answered on the deadline thread at once, never inside this call.
        DeadlineTimer::shared().at(DeadlineTimer::Clock::now(), [weak, n] {
            if (const auto state = weak.lock()) state->supersedeOlderThan(n);
        });
    }

    // The task holds the state strongly, so work can still check closed after the service is gone.
    TaskPool::shared().submit([state = state_, n, clamped, paints = std::move(paints), known = std::move(known)]() mutable {
        state->work(n, clamped, std::move(paints), std::move(known));
    });
    return n;
}

std::optional<GenerationResult> GenerationService::generate(const GenerationOptions& options,
                                                            std::vector<PaintColor> paints,
                                                            std::shared_ptr<const KnownPredictions> known) {
    // The promise sits behind a shared_ptr because std::function needs a copyable callable, and a
    // promise can only be moved.
    auto answer = std::make_shared<std::promise<GenerationOutcome>>();
    auto outcome = answer->get_future();
    start(
        options, std::move(paints), [answer](GenerationOutcome o) { answer->set_value(std::move(o)); },
        std::move(known));
    // Blocks until done runs on a pool worker or the deadline thread.
    GenerationOutcome ended = outcome.get();
    switch (ended.status) {
        case GenerationOutcome::Status::Generated:
            return GenerationResult{std::move(ended.mixes), std::move(ended.predictions), ended.predictedCount};
        case GenerationOutcome::Status::Superseded:
            return std::nullopt;
        case GenerationOutcome::Status::Failed:
            break;
    }
    // Failed: the loader's, the generation's or the timeout error propagates to the caller.
    std::rethrow_exception(ended.error);
}

}  // namespace hueloom::palette_mixer
