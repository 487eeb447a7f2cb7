// The processor's vector-register state between libraries: a way to hand the model clean
// registers after code that used the wide (AVX) registers and left their upper halves in use.
#pragma once

namespace tlx {

// Marks the upper halves of the wide vector registers as unused (vzeroupper), on processors that
// have them; elsewhere does nothing. Returns true when it cleared them.
//
// Why: the model and the maths library's pow are compiled for plain SSE. While a library leaves
// the upper halves in use, every SSE instruction on some processors pays for keeping them (a
// state switch or a merge with the upper half); the model then ran 3.4 times slower in a
// process that had started Qt, with the same instructions. The clear costs a cycle or so and
// changes no register the program relies on between calls.
bool ClearUpperVectorState();

// Whether the upper halves are in use now: 1 or 0, or -1 where the processor cannot tell (no
// AVX, or no XGETBV with ECX = 1). For the benchmarks and tests that look for the cause.
int UpperVectorStateInUse();

}  // namespace tlx
