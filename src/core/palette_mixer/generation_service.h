#pragma once
// Runs the generation of a palette's candidate mixtures in a background
// worker. The network weights are read once and kept; every request gets a
// number, and only the newest request returns a result, so a palette switch
// while a generation runs never shows the older palette's mixtures.
//
// Qt-free: `generate` blocks its calling thread while the worker runs. The
// application calls it off its interface thread and hands the answer back.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "palette_mixer/mixed_color.h"
#include "palette_mixer/paint_color.h"

namespace hueloom::palette_mixer {

struct GenerationResult {
    std::vector<MixedColor> mixes;
};

// A generation that did not finish within the time limit.
class GenerationTimeoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a worker is given; copied in, shared with nothing.
struct GenerationRequest {
    bool includeBinary = true;
    bool includeQuaternary = false;
    bool includeTertiary = false;
    std::shared_ptr<const std::vector<std::byte>> neuralWeights;  // null: no mixer
    std::vector<PaintColor> paints;
    int steps = 0;
};

class GenerationService {
public:
    using WeightsLoader = std::function<std::vector<std::byte>()>;

    static constexpr int kMinSteps = 3;
    static constexpr int kMaxSteps = 13;
    static constexpr std::chrono::seconds kTimeLimit{120};

    // `loadWeights` is called on the first generate (and again after it
    // failed); tests pass their own weights and a shorter time limit.
    explicit GenerationService(WeightsLoader loadWeights = _loadNeuralWeights,
                               std::chrono::milliseconds timeLimit = kTimeLimit);
    // Waits for workers still running (whose results nobody wants any more).
    ~GenerationService();
    GenerationService(const GenerationService&) = delete;
    GenerationService& operator=(const GenerationService&) = delete;

    // Generates the mixtures of `paints` (palette order) with `steps` clamped
    // to 3..13. Nothing when a newer request started meanwhile.
    // Errors reach the caller: the weights' loading error, the generation's
    // own error, or GenerationTimeoutError after the time limit (the worker
    // runs on and its late result is dropped). Safe to call from several
    // threads at once.
    std::optional<GenerationResult> generate(bool includeQuaternary, bool includeTertiary,
                                             std::vector<PaintColor> paints, int steps);

    // The number of the newest request so far (0 before the first).
    std::uint64_t latestRequest() const { return requestCounter_.load(); }

    // The shipped weights, a private copy; std::runtime_error when missing.
    static std::vector<std::byte> _loadNeuralWeights();

    // The worker's body: a mixer built from the request's weights (none when
    // absent), then generatePalette.
    static std::vector<MixedColor> _generatePaletteInWorker(const GenerationRequest& request);

private:
    std::shared_ptr<const std::vector<std::byte>> weights();

    WeightsLoader loadWeights_;
    std::chrono::milliseconds timeLimit_;
    std::atomic<std::uint64_t> requestCounter_{0};
    std::mutex weightsMutex_;
    std::shared_ptr<const std::vector<std::byte>> weights_;
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    void reapFinishedWorkers();

    std::mutex workersMutex_;
    std::vector<Worker> workers_;
};

}  // namespace hueloom::palette_mixer
