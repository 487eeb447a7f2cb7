#!/usr/bin/env bash
# Runs a command under an X server of its own: Xvfb on a display number it picks itself, so that
# several runs side by side never share or fight over one. The server ends with the command.
#   with_xvfb.sh command [argument ...]
set -euo pipefail
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (bash scripts/setup.sh tests)" >&2; exit 1; }
ready=$(mktemp)
trap 'rm -f "$ready"; [ -n "${server:-}" ] && kill "$server" 2>/dev/null; wait 2>/dev/null || true' EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$ready" 2>/dev/null &
server=$!
for _ in $(seq 100); do
  [ -s "$ready" ] && break
  kill -0 "$server" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
[ -s "$ready" ] || { echo "Xvfb gave no display in 5 seconds" >&2; exit 1; }
DISPLAY=":$(head -n1 "$ready")" "$@"
