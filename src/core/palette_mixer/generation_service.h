#pragma once
// Runs the generation of a palette's candidate mixtures in the background, on
// the core's task pool. The network weights are read once and kept; every
// request gets a number, and only the newest request gets its mixtures, so a
// palette switch while a generation runs never shows the older palette's.
//
// Qt-free and asynchronous: `start` returns at once and no thread waits for
// the worker; the outcome arrives through a callback. A running worker cannot
// be stopped: when its request has been superseded or has timed out, its late
// result is dropped.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "palette_mixer/generation_options.h"
#include "palette_mixer/known_predictions.h"
#include "palette_mixer/mix_generation.h"
#include "palette_mixer/mixed_color.h"
#include "palette_mixer/paint_color.h"

namespace hueloom::palette_mixer {

struct GenerationResult {
    std::vector<MixedColor> mixes;
    MixturePredictions predictions;  // for the cache
    std::size_t predictedCount = 0;  // how many the network made in this run
};

// A generation that did not finish within the time limit.
class GenerationTimeoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How one request ended.
struct GenerationOutcome {
    enum class Status {
        Generated,   // `mixes` holds the palette's mixtures in generation order
        Superseded,  // a newer request was started; nothing to show
        Failed,      // `error` holds why
    };
    std::uint64_t request = 0;  // the number `start` returned
    Status status = Status::Failed;
    std::vector<MixedColor> mixes;
    // With Generated: the run's predictions (for the cache) and how many of
    // them the network made in this run, the others being reused.
    MixturePredictions predictions;
    std::size_t predictedCount = 0;
    // The weights loader's error, the generation's own (FormatError,
    // InvalidArgumentError, std::out_of_range for short weights …), or
    // GenerationTimeoutError when the time limit passed first.
    std::exception_ptr error;
};

// What a worker is given; copied in, shared with nothing.
struct GenerationRequest {
    bool includeBinary = true;
    GenerationOptions options;  // steps already clamped to 3..13
    std::shared_ptr<const std::vector<std::byte>> neuralWeights;  // null: no mixer
    std::vector<PaintColor> paints;
    // Earlier predictions of this engine to reuse; null: predict everything.
    std::shared_ptr<const KnownPredictions> known;
};

class GenerationService {
public:
    using WeightsLoader = std::function<std::vector<std::byte>()>;
    using Done = std::function<void(GenerationOutcome)>;

    static constexpr int kMinSteps = 3;
    static constexpr int kMaxSteps = 13;
    static constexpr std::chrono::seconds kTimeLimit{120};

    // `loadWeights` is called by the first worker that needs the weights (and
    // again after a load failed), on that worker's thread, never two at once;
    // tests pass their own weights and a shorter time limit.
    explicit GenerationService(WeightsLoader loadWeights = _loadNeuralWeights,
                               std::chrono::milliseconds timeLimit = kTimeLimit);

    // Returns without waiting for workers. Once it has returned, the service
    // calls no `done` and no weights loader any more: outcomes not delivered
    // yet are dropped (each `done` is destroyed uncalled) and a worker that is
    // still queued skips its work. A `done` or loader call running on another
    // thread at that moment is waited for, so it must not wait for the thread
    // destroying the service. Destroying the service from inside its own
    // `done` is allowed. The weights loader itself is released when the last
    // worker ends, on that worker's thread.
    ~GenerationService();
    GenerationService(const GenerationService&) = delete;
    GenerationService& operator=(const GenerationService&) = delete;

    // Starts generating the mixtures of `paints` (palette order) with
    // `options`, its steps clamped to 3..13, and returns the request's number
    // at once. Every older request still open answers Superseded right away.
    //
    // `done` is called exactly once (unless the service is destroyed first),
    // never inside `start` and possibly before `start` returns:
    //   - Generated or Failed on the pool worker that ran the generation;
    //   - Superseded, or Failed with GenerationTimeoutError when the time
    //     limit passes first, on the shared deadline thread
    //     (common/deadline_timer.h).
    // `done` should only hand the outcome on (post it to the caller's own
    // thread or fulfil a promise): those threads serve everyone. Safe to
    // call from several threads at once.
    //
    // `known` (may be null) holds earlier predictions of the same engine,
    // for instance those of the palette's cache file before an edit: the
    // mixtures whose network inputs it holds are not predicted again, and
    // the result is the same bit for bit.
    std::uint64_t start(const GenerationOptions& options, std::vector<PaintColor> paints, Done done,
                        std::shared_ptr<const KnownPredictions> known = nullptr);

    // `start`, then waits for its outcome: the mixes; nothing when
    // superseded; the error rethrown when it failed. For callers that may
    // block (the command line, tests); never call it from a task of the
    // core's pool, whose workers it would hold.
    std::optional<GenerationResult> generate(const GenerationOptions& options, std::vector<PaintColor> paints,
                                             std::shared_ptr<const KnownPredictions> known = nullptr);

    // `options` as a run uses them: the steps clamped to kMinSteps..kMaxSteps.
    static GenerationOptions clampedOptions(const GenerationOptions& options);

    // The number of the newest request so far (0 before the first).
    std::uint64_t latestRequest() const;

    // The shipped weights, a private copy; std::runtime_error when missing.
    static std::vector<std::byte> _loadNeuralWeights();

    // The worker's body: a mixer built from the request's weights (none when
    // absent), then generatePalette.
    static std::vector<MixedColor> _generatePaletteInWorker(const GenerationRequest& request);
    // The same with the run's predictions, reusing the request's known ones.
    static GenerationRun _generateRunInWorker(const GenerationRequest& request);

private:
    // Shared with the workers and the deadlines, so it outlives the service
    // while they still run; it knows when the service is gone.
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace hueloom::palette_mixer
