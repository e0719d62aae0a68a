#include "palette_mixer/generation_service.h"

#include <algorithm>
#include <future>
#include <string>

#include "common/assets.h"
#include "palette_mixer/mix_generation.h"
#include "palette_mixer/neural/paint_mixer.h"

namespace hueloom::palette_mixer {

GenerationService::GenerationService(WeightsLoader loadWeights, std::chrono::milliseconds timeLimit)
    : loadWeights_(std::move(loadWeights)), timeLimit_(timeLimit) {}

GenerationService::~GenerationService() {
    const std::lock_guard lock(workersMutex_);
    for (auto& worker : workers_) worker.thread.join();
}

void GenerationService::reapFinishedWorkers() {
    const std::lock_guard lock(workersMutex_);
    std::erase_if(workers_, [](Worker& worker) {
        if (!worker.finished->load()) return false;
        worker.thread.join();  // it has only its return left to do
        return true;
    });
}

std::vector<std::byte> GenerationService::_loadNeuralWeights() {
    const auto bytes = assets::find(PaintMixer::kWeightsAssetPath);
    if (!bytes) throw std::runtime_error("Unable to load asset: " + std::string(PaintMixer::kWeightsAssetPath));
    return {bytes->begin(), bytes->end()};
}

std::vector<MixedColor> GenerationService::_generatePaletteInWorker(const GenerationRequest& request) {
    std::optional<PaintMixer> mixer;
    if (request.neuralWeights) {
        mixer.emplace();
        mixer->loadFromBytes(*request.neuralWeights);
    }
    return generatePalette(request.paints, request.includeQuaternary, request.includeTertiary,
                           mixer ? &*mixer : nullptr, request.steps);
}

std::shared_ptr<const std::vector<std::byte>> GenerationService::weights() {
    const std::lock_guard lock(weightsMutex_);
    // Kept only once loaded: a failed load is tried again on the next request.
    if (!weights_) weights_ = std::make_shared<const std::vector<std::byte>>(loadWeights_());
    return weights_;
}

std::optional<GenerationResult> GenerationService::generate(bool includeQuaternary, bool includeTertiary,
                                                            std::vector<PaintColor> paints, int steps) {
    const std::uint64_t request = ++requestCounter_;

    GenerationRequest job;
    job.includeQuaternary = includeQuaternary;
    job.includeTertiary = includeTertiary;
    job.neuralWeights = weights();
    job.paints = std::move(paints);
    job.steps = std::clamp(steps, kMinSteps, kMaxSteps);

    std::packaged_task<std::vector<MixedColor>(const GenerationRequest&)> task(_generatePaletteInWorker);
    auto result = task.get_future();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    {
        const std::lock_guard lock(workersMutex_);
        std::thread thread([task = std::move(task), job = std::move(job), finished]() mutable {
            task(job);
            finished->store(true);
        });
        workers_.push_back({std::move(thread), std::move(finished)});
    }

    const bool late = result.wait_for(timeLimit_) == std::future_status::timeout;
    reapFinishedWorkers();
    if (late) {
        throw GenerationTimeoutError("Palette generation timed out after " + std::to_string(timeLimit_.count()) +
                                     " ms");
    }
    auto mixes = result.get();  // rethrows the worker's error
    if (requestCounter_.load() != request) return std::nullopt;
    return GenerationResult{std::move(mixes)};
}

}  // namespace hueloom::palette_mixer
