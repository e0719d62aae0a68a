#pragma once
// Splits independent work over the machine's cores. Each worker gets one
// contiguous range, so results never depend on the number of threads.
#include <cstddef>
#include <functional>

namespace hueloom {

// Calls body(begin, end) on disjoint ranges covering [0, count), in parallel
// when there is enough work (at least minimumPerThread items for each thread).
// An exception thrown by body is rethrown here after every thread has finished.
void parallelFor(std::size_t count, std::size_t minimumPerThread,
                 const std::function<void(std::size_t begin, std::size_t end)>& body);

// How many threads parallelFor uses at most.
unsigned workerThreadCount();

}  // namespace hueloom
