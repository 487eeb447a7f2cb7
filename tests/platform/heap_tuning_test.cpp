// The heap settings that the program makes before its windows start: a print worker's page buffer
// is served by the heap, and the heap keeps the memory when the buffer is freed. A sanitizer's own
// heap has no such settings: there the test is not built.
#include "platform/heap_tuning.h"

#include <gtest/gtest.h>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#include <malloc.h>

#include <cstdlib>
#endif

namespace tlx {
namespace {

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
TEST(HeapTuningTest, APageBufferComesFromTheHeapAndItsMemoryStaysWhenItIsFreed) {
    ASSERT_TRUE(TuneHeapForPrinting());
    constexpr size_t kPageBuffer = size_t{10} << 20;  // about the largest buffer of a page stream

    const struct mallinfo2 before = ::mallinfo2();
    void* buffer = std::malloc(kPageBuffer);
    ASSERT_NE(buffer, nullptr);
    // Volatile writes, so that the compiler cannot drop the allocation.
    volatile char* bytes = static_cast<char*>(buffer);
    bytes[0] = 1;
    bytes[kPageBuffer - 1] = 1;
    const struct mallinfo2 held = ::mallinfo2();
    std::free(buffer);
    const struct mallinfo2 after = ::mallinfo2();

    EXPECT_EQ(held.hblkhd, before.hblkhd) << "the buffer was mapped on its own";
    EXPECT_GE(held.uordblks, before.uordblks + kPageBuffer) << "the heap did not serve the buffer";
    EXPECT_GE(after.arena, held.arena) << "the heap gave the freed buffer's memory back";
}
#endif

}  // namespace
}  // namespace tlx
