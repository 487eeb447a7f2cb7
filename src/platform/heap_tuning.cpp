// The C library's heap settings for the program's process.
#include "platform/heap_tuning.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace tlx {

bool TuneHeapForPrinting() {
#if defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD)
    constexpr int kMmapThreshold = 32 << 20;   // 32 MiB, the most glibc takes on a 64-bit system
    constexpr int kTrimThreshold = 256 << 20;  // 256 MiB
    const bool mmap = ::mallopt(M_MMAP_THRESHOLD, kMmapThreshold) == 1;
    const bool trim = ::mallopt(M_TRIM_THRESHOLD, kTrimThreshold) == 1;
    return mmap && trim;
#else
    return false;
#endif
}

}  // namespace tlx
