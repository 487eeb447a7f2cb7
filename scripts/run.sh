#!/usr/bin/env bash
# Installs what the program needs when it is missing, builds the program alone into build-app/
# (without the tests and benchmarks, which test.sh builds in build/), and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh program
cmake -S . -B build-app -G Ninja -DCMAKE_BUILD_TYPE=Release -DTLX_BUILD_TESTS=OFF -DTLX_BUILD_BENCH=OFF \
  -DTLX_BUILD_FUZZ=OFF >/dev/null
cmake --build build-app --target tellerix -j "$(nproc)"
exec ./build-app/tellerix "$@"
