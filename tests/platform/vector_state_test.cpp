// Clearing the wide vector registers' upper halves: done only on processors with AVX, and it
// leaves the halves unused after code that used them.
#include "platform/vector_state.h"

#include <gtest/gtest.h>

namespace tlx {
namespace {

#if defined(__x86_64__) || defined(__i386__)
// Leaves the upper half of ymm15 in use, as a library's AVX code that skips vzeroupper would. Not
// compiled for AVX, so that the compiler adds no vzeroupper of its own on the way out; called
// only where the processor has AVX.
void DirtyUpperHalves() {
    __asm__ volatile("vpcmpeqb %%xmm15, %%xmm15, %%xmm15\n\tvinsertf128 $1, %%xmm15, %%ymm15, %%ymm15" ::
                         : "xmm15");
}
#endif

TEST(VectorStateTest, ClearsOnlyWhereTheProcessorHasAvx) {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    const bool avx = __builtin_cpu_supports("avx") != 0;
#else
    const bool avx = false;
#endif
    EXPECT_EQ(ClearUpperVectorState(), avx);
    if (!avx) {
        EXPECT_EQ(UpperVectorStateInUse(), -1);
    }
}

TEST(VectorStateTest, UpperHalvesAreUnusedAfterTheClear) {
#if defined(__x86_64__) || defined(__i386__)
    if (UpperVectorStateInUse() < 0)
        GTEST_SKIP() << "the processor cannot say whether the upper halves are in use";
    DirtyUpperHalves();
    EXPECT_EQ(UpperVectorStateInUse(), 1);
    EXPECT_TRUE(ClearUpperVectorState());
    EXPECT_EQ(UpperVectorStateInUse(), 0);
#else
    GTEST_SKIP() << "no wide vector registers";
#endif
}

}  // namespace
}  // namespace tlx
