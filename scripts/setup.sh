#!/usr/bin/env bash
# Installs the Debian packages the program needs to build, run and test, when any is missing;
# packages named on the command line (a developer tool's own) are installed the same way.
set -euo pipefail
packages=(g++ cmake ninja-build python3 qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev libgtest-dev libgmock-dev
          libbenchmark-dev fonts-liberation2 fonts-dejavu-core poppler-utils xvfb xauth "$@")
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
