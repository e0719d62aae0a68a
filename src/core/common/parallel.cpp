#include "common/parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

#include "common/task_pool.h"

namespace hueloom {

unsigned workerThreadCount() {
    // hardware_concurrency may return 0, so at least one range is always allowed.
    return std::max(1u, std::thread::hardware_concurrency());
}

void parallelFor(std::size_t count, std::size_t minimumPerThread,
                 const std::function<void(std::size_t, std::size_t)>& body) {
    if (count == 0) return;
    const std::size_t byWork = count / std::max<std::size_t>(1, minimumPerThread);
    // With count 1000, minimumPerThread 300 and 8 threads, byWork is 3, giving ranges [0,333),
    // [333,666) and [666,1000).
    const std::size_t ranges = std::clamp<std::size_t>(byWork, 1, workerThreadCount());
    if (ranges == 1) {
        body(0, count);
        return;
    }
    std::vector<std::exception_ptr> errors(ranges);
    std::atomic<std::size_t> nextRange{0};
    // The caller and ranges − 1 helpers take range indices from nextRange until all are claimed,
    // so any thread may run any number of ranges.
    TaskPool::shared().shareWork(static_cast<unsigned>(ranges - 1), [&] {
        for (std::size_t r = nextRange++; r < ranges; r = nextRange++) {
            try {
                body(count * r / ranges, count * (r + 1) / ranges);
            } catch (...) {
                // Each range has its own slot, so no lock is needed and the loop below rethrows
                // the lowest failing range first.
                errors[r] = std::current_exception();
            }
        }
    });
    for (const auto& error : errors) {
        if (error) std::rethrow_exception(error);
    }
}

}  // namespace hueloom
