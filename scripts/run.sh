#!/usr/bin/env bash
# Installs what is missing, builds the program alone (tests and benchmarks are left to test.sh),
# and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target tellerix -j "$(nproc)"
exec ./build/tellerix "$@"
