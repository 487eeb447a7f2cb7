#!/usr/bin/env bash
# with_xvfb.sh ends its X server on every way out: where the window manager dies before it is ready,
# it says so and fails, and leaves no server behind holding its output open (ctest reads a test's
# output to its end, and so waited out the test's whole time limit; the run after it found the server
# of the one before still there).
#   with_xvfb_test.sh
set -u
here=$(cd "$(dirname "$0")" && pwd)
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (bash scripts/setup.sh tests)" >&2; exit 1; }
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
failed=0
for wm in openbox icewm; do
  # A window manager that dies at once, found before the real one.
  printf '#!/bin/sh\nexit 1\n' >"$fake/$wm"
  chmod +x "$fake/$wm"
  # In a session of its own, so that whatever it leaves behind is found here and ended by its id;
  # its output to a file, so that a server left behind holds nothing this test waits on.
  setsid bash -c 'echo $$ >"$1"; shift; exec "$@"' _ "$fake/session" \
    env PATH="$fake:$PATH" TLX_X_WM="$wm" TLX_X_LOCK="$fake/lock" "$here/with_xvfb.sh" true >"$fake/said" 2>&1 </dev/null &
  runner=$!
  # It gives a window manager 10 seconds to be ready.
  for _ in $(seq 600); do
    kill -0 "$runner" 2>/dev/null || break
    sleep 0.1
  done
  kill "$runner" 2>/dev/null
  wait "$runner"
  rc=$?
  said=$(cat "$fake/said")
  session=$(cat "$fake/session")
  # A step of the ended readiness check (a sleep of 50 ms) may still be ending; a server stays.
  for _ in $(seq 20); do
    left=$(ps -o pid= -s "$session" | tr -s ' \n' ' ')
    [ -z "${left// /}" ] && break
    sleep 0.1
  done
  if [ -n "${left// /}" ]; then
    echo "FAIL $wm: with_xvfb.sh left processes of its session running: $left" >&2
    # shellcheck disable=SC2086  # one id a word
    kill $left 2>/dev/null
    failed=1
  fi
  if [ "$rc" -eq 0 ] || [[ "$said" != *"$wm did not start"* ]]; then
    echo "FAIL $wm: with_xvfb.sh ended with $rc, saying: $said" >&2
    failed=1
  fi
done
[ "$failed" -eq 0 ] && echo "with_xvfb.sh ends its server when the window manager does not start"
exit "$failed"
