#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; exits non-zero on any failure:
#  1. the release build (build/) and all its tests;
#  2. the test programs again, built with AddressSanitizer and UndefinedBehaviorSanitizer
#     (build-asan/; only the tests and the libraries they link, not the program or benchmarks;
#     the libraries at -O1, the tests' own sources at -O0, one ctest entry per program), all but
#     the layout sweeps over every face and size, which the release build runs;
#  3. every generator tools/gen_*.py, which must still write its committed file byte for byte;
#  4. the format of the hand-written C++ files against .clang-format (tools/check_format.py).
# Each ctest run gets a temporary folder of its own that must be empty when the tests end. Both
# builds stop at any compiler warning (run.sh's build of the program alone does not).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh tests
bash scripts/build.sh
jobs=$(nproc)

run_tests() {
  local folder=$1 tmp rc=0
  tmp=$(mktemp -d "${TMPDIR:-/tmp}/tlx_ctest_XXXXXX")
  # Every entry has a time limit of its own (tests/CMakeLists.txt); --timeout gives one to any
  # entry made elsewhere without one.
  (cd "$folder" && TMPDIR=$tmp QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" --timeout 360) || rc=$?
  # A long log may be cut where it is read: the failing rows are told again at its end.
  if [ $rc -ne 0 ] && [ -f "$folder/Testing/Temporary/LastTest.log" ]; then
    echo "The failing rows of $folder:"
    grep -a -E -A1 'FAIL!|\[  FAILED  \]|: Failure$|ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:' \
      "$folder/Testing/Temporary/LastTest.log" | head -n 60 || true
  fi
  if [ -n "$(ls -A "$tmp")" ]; then
    echo "The tests of $folder left this in the temporary folder:"
    ls -A "$tmp"
    rc=1
  fi
  rm -rf "$tmp"
  return $rc
}

echo "== release tests"
run_tests build

echo "== sanitizer tests"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Asan -DCMAKE_CXX_FLAGS_ASAN="-O1 -g1" \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DTLX_BUILD_BENCH=OFF \
  -DTLX_TEST_COMPILE_OPTIONS=-O0 -DTLX_TESTS_PER_PROGRAM=ON -DTLX_LAYOUT_SWEEPS=OFF \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build build-asan -j "$jobs" --target tlx_tests
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_tests build-asan

checks=0
echo "== generated sources"
python3 tools/check_generated.py || checks=1
echo "== format"
python3 tools/check_format.py || checks=1
exit $checks
