// PaintMixer's batched path: inputs split into chunks that the calling thread
// and the core's pool workers take in turn, each chunk evaluated by the vector
// kernel.
#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

#include <hwy/aligned_allocator.h>

#include "common/errors.h"
#include "common/task_pool.h"
#include "palette_mixer/neural/batch_kernel.h"
#include "palette_mixer/neural/paint_mixer.h"

namespace hueloom::palette_mixer {

namespace {
// Inputs a worker takes at a time: a multiple of every tile width, small
// enough that two cores stay evenly loaded to the end of a batch.
constexpr std::size_t kChunkSize = 96;

unsigned workerCount(unsigned requested, std::size_t items) {
    unsigned threads = requested != 0 ? requested : std::max(1u, std::thread::hardware_concurrency());
    const std::size_t chunks = (items + kChunkSize - 1) / kChunkSize;
    return static_cast<unsigned>(std::min<std::size_t>(threads, std::max<std::size_t>(chunks, 1)));
}

// Runs work(first, count, scratch) over [0, items) in chunks taken in turn by
// the calling thread and up to threads − 1 pool workers. Each chunk's outputs
// depend on its inputs alone, so who takes which chunk never changes a bit.
// The first exception stops the hand-out and is rethrown.
template <class Work>
void parallelChunks(std::size_t items, unsigned threads, Work&& work) {
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureMutex;
    TaskPool::shared().shareWork(threads - 1, [&] {
        if (next.load() >= items) return;  // joined too late: no scratch needed
        try {
            auto scratch = hwy::AllocateAligned<double>(batch_kernel::kScratchDoubles);
            for (;;) {
                const std::size_t first = next.fetch_add(kChunkSize);
                if (first >= items) break;
                work(first, std::min(kChunkSize, items - first), scratch.get());
            }
        } catch (...) {
            const std::lock_guard lock(failureMutex);
            if (!failure) failure = std::current_exception();
            next = items;
        }
    });
    if (failure) std::rethrow_exception(failure);
}

void requireLoaded(bool loaded) {
    if (!loaded) throw std::logic_error("PaintMixer used before loadFromBytes");
}
}  // namespace

void PaintMixer::forwardBatch(std::span<const Input> inputs, std::span<Output> outputs, unsigned threads) const {
    requireLoaded(isLoaded());
    if (outputs.size() != inputs.size()) {
        throw InvalidArgumentError("outputs", static_cast<double>(outputs.size()),
                                   "needs one output per input (" + std::to_string(inputs.size()) + ")");
    }
    static_assert(sizeof(Input) == kInputLength * sizeof(float) && sizeof(Output) == kOutputs * sizeof(float));
    parallelChunks(inputs.size(), workerCount(threads, inputs.size()),
                   [&](std::size_t first, std::size_t count, double* scratch) {
                       batch_kernel::forwardRange(_wide.data(), inputs[first].data(), kInputLength, count,
                                                  outputs[first].data(), scratch, _skipZeroInputs);
                   });
}

std::vector<PaintRgb> PaintMixer::mixBatch(std::span<const MixRequest> requests, unsigned threads) const {
    requireLoaded(isLoaded());
    for (std::size_t k = 0; k < requests.size(); ++k) {
        if (requests[k].colors.size() != requests[k].weights.size()) {
            throw InvalidArgumentError("requests[" + std::to_string(k) + "].weights",
                                       static_cast<double>(requests[k].weights.size()),
                                       "needs one weight per paint colour (" +
                                           std::to_string(requests[k].colors.size()) + ")");
        }
    }
    std::vector<PaintRgb> results(requests.size());
    parallelChunks(requests.size(), workerCount(threads, requests.size()),
                   [&](std::size_t first, std::size_t count, double* scratch) {
                       Input inputs[kChunkSize]{};
                       Output outputs[kChunkSize]{};
                       for (std::size_t k = 0; k < count; ++k) {
                           inputs[k] = buildInput(requests[first + k].colors, requests[first + k].weights);
                       }
                       batch_kernel::forwardRange(_wide.data(), inputs[0].data(), kInputLength, count,
                                                  outputs[0].data(), scratch, _skipZeroInputs);
                       for (std::size_t k = 0; k < count; ++k) results[first + k] = toRgb8(outputs[k]);
                   });
    return results;
}

}  // namespace hueloom::palette_mixer
