#pragma once
// Process-wide allocator setting for programs that run the picture
// operations again and again (the application, the benchmarks).

namespace hueloom {

// Keeps freed picture-sized buffers inside the process for the next
// operation instead of handing them back to the system. A filter on a
// 2048 × 2048 picture allocates some 100 MiB of working buffers; mapping them
// afresh costs a page fault per 4 KiB, which on a virtual machine can take
// longer than the filter's arithmetic. Buffers up to 32 MiB come from the
// heap, and up to 256 MiB of free heap stays mapped. Call once, early in main.
void keepFreedMemoryForReuse();

}  // namespace hueloom
