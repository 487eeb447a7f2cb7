#!/usr/bin/env bash
# Runs a command under an X server of its own, with a window manager: Xvfb on a display number it
# picks itself, so that several runs side by side never share or fight over one, and a window
# manager on it, which gives the keyboard on a click and as a window is mapped, as a teacher's
# desktop does: openbox, or the one TLX_X_WM names (openbox or icewm), whose timing of focus and
# keyboard grabs differs. The server and the window manager end with the command.
#   [TLX_X_WM=icewm] with_xvfb.sh command [argument ...]
set -euo pipefail
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (bash scripts/setup.sh tests)" >&2; exit 1; }
wm=${TLX_X_WM:-openbox}
case "$wm" in
  openbox|icewm) ;;
  *) echo "TLX_X_WM names no window manager these tests know: $wm (openbox or icewm)" >&2; exit 2 ;;
esac
command -v "$wm" >/dev/null || { echo "$wm is not installed (bash scripts/setup.sh tests)" >&2; exit 1; }
# One at a time on the machine, as ctest runs them one at a time in one run (they are timed against
# the window system's delays, and start busy loops of their own): a second test run on the machine,
# a colleague's or the same checkout's, waits here for this one's. The lock is given to no server or
# window manager, so that it goes with the command. TLX_X_LOCK names another lock (the wrapper's own
# test, which must not wait on a run's).
# Only a plain file is opened there: what another account put at the name (a pipe, a link) is
# passed by, as no open may wait on it; and a lock held past ten minutes is told, not waited out.
lock=${TLX_X_LOCK:-/tmp/tlx-x-keys.lock}
[ -e "$lock" ] || [ -L "$lock" ] || (set -C; : >"$lock") 2>/dev/null
if [ -f "$lock" ] && [ ! -L "$lock" ] && [ -r "$lock" ]; then
  exec 8<"$lock"
  flock -w 600 8 || { echo "another test run has held $lock for ten minutes" >&2; exit 1; }
fi
ready=$(mktemp)
managed=$(mktemp -u)
# Every step of the end whatever the one before it did: under errexit the failed kill of a window
# manager that is already gone (one that did not start) would end the trap there, and the server
# left running keeps this command's output open, so that whatever reads it to its end (ctest) waits.
finish() {
  set +e
  rm -rf "$ready" "$managed" ${config:+"$config"}
  [ -n "${checker:-}" ] && kill "$checker" 2>/dev/null
  [ -n "${manager:-}" ] && kill "$manager" 2>/dev/null
  [ -n "${server:-}" ] && kill "$server" 2>/dev/null
  wait 2>/dev/null
  return 0
}
trap finish EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$ready" 2>/dev/null 8<&- &
server=$!
for _ in $(seq 100); do
  [ -s "$ready" ] && break
  kill -0 "$server" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
[ -s "$ready" ] || { echo "Xvfb gave no display in 5 seconds" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$ready")"
if [ "$wm" = openbox ]; then
  # openbox tells it is ready by running its start-up command.
  openbox --sm-disable --config-file /dev/null --startup "touch $managed" >/dev/null 2>&1 8<&- &
  manager=$!
else
  # icewm has no start-up command: it is ready once it names itself on the root window. Its own
  # settings only (no taskbar, no other programs), none of the user's.
  config=$(mktemp -d)
  printf 'ShowTaskBar=0\n' >"$config/preferences"
  ICEWM_PRIVCFG=$config icewm >/dev/null 2>&1 8<&- &
  manager=$!
  (for _ in $(seq 200); do
     xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && { touch "$managed"; exit 0; }
     sleep 0.05
   done) &
  checker=$!
fi
for _ in $(seq 200); do
  [ -e "$managed" ] && break
  kill -0 "$manager" 2>/dev/null || { echo "$wm did not start" >&2; exit 1; }
  sleep 0.05
done
[ -e "$managed" ] || { echo "$wm was not ready in 10 seconds" >&2; exit 1; }
"$@"
