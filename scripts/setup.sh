#!/usr/bin/env bash
# Installs the Debian packages a command needs, when any is missing:
#   bash scripts/setup.sh program [package ...]   what building and running the program needs (run.sh)
#   bash scripts/setup.sh tests [package ...]     that, and what the tests and benchmarks need (test.sh)
# With no arguments it installs the test set. Packages named after the set (a developer tool's
# own) are installed the same way.
set -euo pipefail

# Compiler and build tools, Qt's development files (with moc and the OpenGL headers its CMake
# files look for), the display plugins the windows open on (X, and Wayland without XWayland), and
# the fonts of the printed reports, and the X connection's headers (keys held for a window that
# opens).
program=(g++ cmake ninja-build qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-wayland libgl-dev
         fonts-liberation2 fonts-dejavu-core libxcb1-dev)
# GoogleTest and Google Benchmark, python3 for the source checks and generators, pdftotext for the
# printed-PDF tests, clang-format for the format check, C059 for the layout checks in a wide face,
# an X server of the tests' own with two window managers (openbox, and icewm, whose timing of focus
# and keyboard grabs differs; xprop tells when it is ready), xdotool for the keys typed through
# the window system, and setfacl, which the refusals' access-list commands are run with.
tests=(libgtest-dev libbenchmark-dev python3 poppler-utils clang-format fonts-urw-base35 xvfb xdotool openbox icewm
       x11-utils acl)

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
if [ ${#missing[@]} -eq 0 ]; then exit 0; fi

# Installing Debian packages needs root: as root apt-get runs as it is, otherwise through sudo. A
# user who is neither (a machine installed with a root password has no sudo) is told what to
# install instead of seeing sudo's "command not found".
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    {
      echo "These Debian packages are missing: ${missing[*]}"
      echo "Installing them needs root, and sudo is not installed. As root (su -), run:"
      echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}"
      echo "then run this command again."
    } >&2
    exit 1
  fi
  echo "Installing the missing Debian packages with sudo: ${missing[*]}" >&2
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
