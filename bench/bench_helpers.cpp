// Cost of the numeric helpers that the model calls in its inner loops.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <random>
#include <vector>

#include "state/numeric.h"

namespace {

// Values of the model's range (amounts and rates, both signs), drawn at run time so the compiler
// can neither fold the call nor move it out of the loop; walked in turn, one call an iteration.
std::vector<tlx::Single> ModelValues() {
    std::mt19937 rng(20261212);
    std::uniform_real_distribution<double> amount(-5e6, 5e6), rate(-0.2, 0.2);
    std::vector<tlx::Single> values(4096);
    for (size_t i = 0; i < values.size(); ++i) values[i] = (i % 2) ? amount(rng) : rate(rng);
    return values;
}

void BM_Round2(benchmark::State& state) {
    const std::vector<tlx::Single> values = ModelValues();
    const size_t mask = values.size() - 1;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tlx::Round2(values[i]));
        i = (i + 1) & mask;
    }
}
BENCHMARK(BM_Round2);

}  // namespace
