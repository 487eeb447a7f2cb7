#!/usr/bin/env bash
# Installs what the program needs when it is missing, builds the program alone into build-app/
# (without the tests and benchmarks, which test.sh builds in build/), and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
# The program opens windows: without a display it could only say so after minutes of installing
# and building (the program checks the same itself). A platform named for Qt (QT_QPA_PLATFORM or
# -platform) is left to Qt.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ] &&
   [[ " $* " != *" -platform "* && " $* " != *" --platform "* ]]; then
  echo "no display: start Tellerix from a desktop session; DISPLAY and WAYLAND_DISPLAY are unset" >&2
  exit 1
fi
bash scripts/setup.sh program
cmake -S . -B build-app -G Ninja -DCMAKE_BUILD_TYPE=Release -DTLX_BUILD_TESTS=OFF -DTLX_BUILD_BENCH=OFF \
  -DTLX_BUILD_FUZZ=OFF >/dev/null
cmake --build build-app --target tellerix -j "$(nproc)"
exec ./build-app/tellerix "$@"
