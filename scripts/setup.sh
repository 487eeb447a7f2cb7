#!/usr/bin/env bash
# Installs the Debian packages a command needs, when any is missing:
#   bash scripts/setup.sh program [package ...]   what building and running the program needs (run.sh)
#   bash scripts/setup.sh tests [package ...]     that, and what the tests and benchmarks need (test.sh)
# With no arguments it installs the test set. Packages named after the set (a developer tool's
# own) are installed the same way.
set -euo pipefail

# Compiler and build tools, Qt's development files (with moc and the OpenGL headers its CMake
# files look for), the display plugins the windows open on, and the fonts of the printed reports.
program=(g++ cmake ninja-build qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
         fonts-liberation2 fonts-dejavu-core)
# GoogleTest and Google Benchmark, python3 for the source checks and generators, pdftotext for the
# printed-PDF tests, clang-format for the format check, C059 for the layout checks in a wide face.
tests=(libgtest-dev libbenchmark-dev python3 poppler-utils clang-format fonts-urw-base35)

set_name=${1:-tests}
case "$set_name" in
  program) packages=("${program[@]}") ;;
  tests) packages=("${program[@]}" "${tests[@]}") ;;
  *) echo "usage: $0 program|tests [package ...]" >&2; exit 2 ;;
esac
if [ $# -gt 0 ]; then shift; fi
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -q
  $sudo_cmd apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
