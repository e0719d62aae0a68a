#pragma once
// Splits independent work over the machine's cores, on the core's task pool
// (common/task_pool.h). The split depends only on the amount of work and the
// number of hardware threads, never on which thread runs which range, so
// results never depend on how busy the pool is.
#include <cstddef>
#include <functional>

namespace hueloom {

// Calls body(begin, end) on disjoint ranges covering [0, count): as many
// equal ranges as there are hardware threads, fewer when there is not enough
// work (at least minimumPerThread items each). The calling thread runs ranges
// itself while pool workers take the others, so parallelFor may be called
// from inside a pool task (or inside another parallelFor) without deadlock.
// An exception thrown by body is rethrown here after every range has
// finished; with several, the one of the lowest range.
void parallelFor(std::size_t count, std::size_t minimumPerThread,
                 const std::function<void(std::size_t begin, std::size_t end)>& body);

// How many ranges parallelFor splits into at most: the hardware threads.
unsigned workerThreadCount();

}  // namespace hueloom
