// Clearing the upper halves of the wide vector registers, only where the processor has them.
#include "platform/vector_state.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace tlx {

#if defined(__x86_64__) || defined(__i386__)

namespace {

bool HasAvx() {
    // True only when the processor has AVX and the system saves its registers (the check reads
    // both), so that an AVX instruction can never be an illegal one.
    static const bool hasAvx = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") != 0;
    }();
    return hasAvx;
}

// Compiled for AVX on its own, so that the rest of the program stays plain SSE and runs on any
// x86-64 processor; it is called only after the processor said it has AVX.
__attribute__((target("avx"))) void ZeroUpper() {
    _mm256_zeroupper();
}

}  // namespace

bool ClearUpperVectorState() {
    if (!HasAvx()) return false;
    ZeroUpper();
    return true;
}

int UpperVectorStateInUse() {
    if (!HasAvx()) return -1;
    unsigned a = 0, b = 0, c = 0, d = 0;
    // XGETBV with ECX = 1 (the registers' in-use bits) exists when leaf 0xD, sub-leaf 1 says so.
    if (!__get_cpuid_count(0xD, 1, &a, &b, &c, &d) || (a & 4u) == 0) return -1;
    unsigned lo = 0, hi = 0;
    __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(1u));
    return (lo & 4u) != 0 ? 1 : 0;  // bit 2: the upper halves of ymm0-15
}

#else

bool ClearUpperVectorState() {
    return false;
}

int UpperVectorStateInUse() {
    return -1;
}

#endif

}  // namespace tlx
