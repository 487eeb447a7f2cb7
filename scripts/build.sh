#!/usr/bin/env bash
# Configures and builds the program, the tests and the benchmarks into build/ (used by test.sh;
# run.sh builds the program alone in build-app/).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTLX_BUILD_TESTS=ON -DTLX_BUILD_BENCH=ON >/dev/null
cmake --build build -j "$(nproc)"
