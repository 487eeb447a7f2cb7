// The heap settings that the program makes before its windows start are taken by the C library.
// A sanitizer's own heap has no such settings: there the test is not built.
#include "platform/heap_tuning.h"

#include <gtest/gtest.h>

namespace tlx {
namespace {

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
TEST(HeapTuningTest, TheCLibraryTakesBothSettings) {
    EXPECT_TRUE(TuneHeapForPrinting());
}
#endif

}  // namespace
}  // namespace tlx
