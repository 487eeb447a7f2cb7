#!/usr/bin/env bash
# Configures and builds the program, the tests and the benchmarks into build/ (used by test.sh;
# run.sh builds the program alone in build-app/). A warning fails this build, as it fails the
# sanitizer build of test.sh; run.sh's build does not stop on one, so that a newer compiler's new
# warnings never keep a user from the program.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTLX_BUILD_TESTS=ON -DTLX_BUILD_BENCH=ON \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build build -j "$(nproc)"
