#include "common/memory_reuse.h"

// Any C library header defines __GLIBC__ on glibc systems.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace hueloom {

namespace {
// glibc's largest allowed threshold on 64-bit: a 2048 × 2048 RGBA picture
// (16 MiB) and its per-sample tables stay below it.
constexpr int kHeapAllocationLimit = 32 << 20;
constexpr int kRetainedFreeHeap = 256 << 20;
}  // namespace

void keepFreedMemoryForReuse() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kHeapAllocationLimit);
    mallopt(M_TRIM_THRESHOLD, kRetainedFreeHeap);
#endif
}

}  // namespace hueloom
