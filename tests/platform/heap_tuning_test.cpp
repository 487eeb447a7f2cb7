// The heap settings that the program makes before its windows start are taken by the C library
// (a sanitizer's own heap ignores them).
#include "platform/heap_tuning.h"

#include <gtest/gtest.h>

namespace tlx {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kOwnHeap = true;
#else
constexpr bool kOwnHeap = false;
#endif

TEST(HeapTuningTest, TheCLibraryTakesBothSettings) {
#if defined(__GLIBC__)
    EXPECT_EQ(TuneHeapForPrinting(), !kOwnHeap);
#else
    GTEST_SKIP() << "only the GNU C library's heap is tuned";
#endif
}

}  // namespace
}  // namespace tlx
