#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdlib>
#include <cstring>

#include "common/memory_reuse.h"

#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)

TEST(MemoryReuse, FreedPictureBufferIsReusedWithoutPageFaults) {
    GTEST_SKIP() << "the sanitizer's allocator (or a non-glibc one) has its own policy";
}

#else

namespace {

long minorPageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Page faults taken while a fresh buffer of this size is written once.
long faultsToFill(std::size_t bytes) {
    const long before = minorPageFaults();
    auto* buffer = static_cast<volatile char*>(std::malloc(bytes));
    for (std::size_t i = 0; i < bytes; i += 4096) buffer[i] = 1;
    const long taken = minorPageFaults() - before;
    std::free(const_cast<char*>(buffer));
    return taken;
}

}  // namespace

// A picture-sized buffer freed by one filter run is handed to the next one
// without touching the system again.
TEST(MemoryReuse, FreedPictureBufferIsReusedWithoutPageFaults) {
    hueloom::keepFreedMemoryForReuse();
    constexpr std::size_t kPictureBytes = 2048 * 2048 * 4;
    faultsToFill(kPictureBytes);
    // Mapping 16 MiB afresh takes about 4000 faults (one per 4 KiB page);
    // glibc's default would map the second buffer afresh too.
    EXPECT_LT(faultsToFill(kPictureBytes), 100);
}

#endif
