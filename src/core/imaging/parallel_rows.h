#pragma once
// Splits a range of independent items (rows, colours) into one contiguous
// block per core and runs the blocks at the same time; the calling thread
// takes the first block. Each item must write only its own outputs, so the
// result never depends on the number of threads.
#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

namespace hueloom::imaging {

// Below this many items the thread start-up costs more than it saves.
inline constexpr std::size_t kMinItemsPerThread = 64;
inline constexpr unsigned kMaxThreads = 16;

inline unsigned workerCount(std::size_t items) {
    const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
    const std::size_t useful = std::max<std::size_t>(1, items / kMinItemsPerThread);
    return static_cast<unsigned>(std::min<std::size_t>(cores, useful));
}

// body(begin, end) is called for disjoint blocks covering [0, count).
template <typename Body>
void parallelBlocks(std::size_t count, Body&& body) {
    const unsigned threads = workerCount(count);
    if (threads <= 1) {
        body(std::size_t{0}, count);
        return;
    }
    std::vector<std::thread> workers;
    workers.reserve(threads - 1);
    const std::size_t block = (count + threads - 1) / threads;
    for (unsigned t = 1; t < threads; ++t) {
        const std::size_t begin = std::min(count, t * block);
        const std::size_t end = std::min(count, begin + block);
        if (begin < end) workers.emplace_back([&body, begin, end] { body(begin, end); });
    }
    body(std::size_t{0}, std::min(count, block));
    for (auto& worker : workers) worker.join();
}

}  // namespace hueloom::imaging
