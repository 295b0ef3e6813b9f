// What the process holds on the heap right now, for the tests that watch
// memory over a long run: the sanitizer's own count of live bytes under
// AddressSanitizer (its allocator replaces the C library's), the C library's
// count of bytes in use otherwise; and the resident size the kernel reports.
#pragma once

#include <cstddef>
#include <fstream>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define MOORGLEN_LIVE_HEAP_FROM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MOORGLEN_LIVE_HEAP_FROM_ASAN 1
#endif
#endif

#if defined(MOORGLEN_LIVE_HEAP_FROM_ASAN)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace TestSupport {

inline size_t LiveHeapBytes()
{
#if defined(MOORGLEN_LIVE_HEAP_FROM_ASAN)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    // Blocks above the mapping threshold live outside the arena's count.
    return info.uordblks + info.hblkhd;
#endif
}

inline size_t ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    size_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

} // namespace TestSupport
