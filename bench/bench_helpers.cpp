// Cost of the numeric helpers that the model calls in its inner loops.
#include <benchmark/benchmark.h>

#include "state/numeric.h"

static void BM_Round2(benchmark::State& state) {
    tlx::Single x = 2.675;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tlx::Round2(x));
    }
}
BENCHMARK(BM_Round2);
