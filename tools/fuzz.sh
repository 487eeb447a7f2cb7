#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer and UndefinedBehaviorSanitizer
# on) into build-fuzz/ and runs each for the given number of seconds, one after the other, or all
# at once with --parallel. Not part of the test command.
#   bash tools/fuzz.sh [seconds per target, default 600] [--parallel] [target ...]
# Corpora grow in build-fuzz/corpus/<target>; a crash is saved as build-fuzz/<target>-crash-*,
# to be replayed with build-fuzz/fuzz/<target> <file>.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=600
parallel=0
targets=()
for arg in "$@"; do
  case "$arg" in
    --parallel) parallel=1 ;;
    ''|*[!0-9]*) targets+=("$arg") ;;
    *) seconds=$arg ;;
  esac
done

# clang and its libFuzzer runtime, and python3 for the seeds, besides what the program needs.
bash scripts/setup.sh program clang-14 libclang-rt-14-dev python3

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_CXX_FLAGS="$flags" -DTLX_BUILD_TESTS=OFF -DTLX_BUILD_BENCH=OFF -DTLX_BUILD_FUZZ=ON >/dev/null
if [ ${#targets[@]} -eq 0 ]; then
  for src in fuzz/*_fuzz.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
cmake --build build-fuzz -j "$(( $(nproc) < 4 ? $(nproc) : 4 ))" --target "${targets[@]}"

# First seeds: the hand-written settings fixture, and a whole decision file (two leading bytes pick
# the quarter and banks) with the maximum limits of a new game in every slot.
seed() {
  local t=$1 dir=build-fuzz/corpus/$1
  mkdir -p "$dir"
  [ -n "$(ls -A "$dir")" ] && return 0
  case "$t" in
    settings_fuzz) cp tests/data/gamefiles/*.tlx "$dir"/ ;;
    decision_file_fuzz)
      python3 - "$dir/seed_new_game" <<'PY'
import struct, sys
values = [0.0] * 19200
for slot in range(20):
    for bank in range(8):
        for k in (38, 39, 40, 42, 43, 45):
            values[slot * 960 + bank * 120 + k - 1] = 999.0
        values[slot * 960 + bank * 120 + 5] = 0.0825
open(sys.argv[1], "wb").write(bytes([9, 0x2b]) + struct.pack("<19200f", *values))
PY
      ;;
  esac
}

run() {
  local t=$1
  seed "$t"
  # The settings target writes its file once per input: a memory-backed folder keeps that quick.
  local tmp=/tmp
  [ -d /dev/shm ] && [ -w /dev/shm ] && tmp=/dev/shm
  TMPDIR=$tmp "build-fuzz/fuzz/$t" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="build-fuzz/$t-" "build-fuzz/corpus/$t" >"build-fuzz/$t.log" 2>&1
  local rc=$?
  echo "== $t (exit $rc)"
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)|^Done|ERROR|SUMMARY' "build-fuzz/$t.log" || true
  return $rc
}

status=0
if [ "$parallel" -eq 1 ]; then
  pids=()
  for t in "${targets[@]}"; do run "$t" & pids+=($!); done
  for p in "${pids[@]}"; do wait "$p" || status=1; done
else
  for t in "${targets[@]}"; do run "$t" || status=1; done
fi
exit $status
