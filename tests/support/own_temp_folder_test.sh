#!/usr/bin/env bash
# own_temp_folder.sh gives a test a temporary folder of its own inside the run's, and the folder is
# gone once the test has ended, however it ended: by itself, by its own limit (an abort), or by
# ctest's limit, which kills the entry with every process it started.
#   own_temp_folder_test.sh
set -u
here=$(cd "$(dirname "$0")" && pwd)
run=$(mktemp -d)
trap 'rm -rf "$run" "$run.where" "$run.session"' EXIT
failed=0
fail() {
  echo "FAIL $*" >&2
  failed=1
}
# Waits up to 5 seconds for the run's folder to be empty; says what is left.
left_after() {
  for _ in $(seq 50); do
    [ -z "$(ls -A "$run")" ] && return 0
    sleep 0.1
  done
  ls -A "$run"
  return 1
}
# The test: makes a file in its temporary folder, tells where, and ends as told.
test_body='mkdir -p "$TMPDIR/made" && echo x >"$TMPDIR/made/file" && echo "$TMPDIR" >"$1"; shift; eval "$1"'

for how in "exit 0" "exit 3" "kill -ABRT \$\$" "sleep 300 & wait"; do
  TMPDIR=$run setsid bash -c 'echo $$ >"$1"; shift; exec "$@"' _ "$run.session" \
    "$here/own_temp_folder.sh" bash -c "$test_body" _ "$run.where" "$how" </dev/null >/dev/null 2>&1 &
  runner=$!
  for _ in $(seq 50); do
    [ -s "$run.where" ] && break
    sleep 0.1
  done
  where=$(cat "$run.where" 2>/dev/null)
  if [ "$(dirname "$where")" != "$run" ]; then
    fail "$how: the test's temporary folder was '$where', not one inside $run"
  fi
  if [ "$how" = "sleep 300 & wait" ]; then
    # ctest's time limit: the entry and everything it started are killed at once.
    kill -KILL -- "-$(cat "$run.session")"
  fi
  wait "$runner"
  rc=$?
  case $how in
    "exit 0") want=0 ;;
    "exit 3") want=3 ;;
    kill*) want=$((128 + $(kill -l ABRT))) ;;
    *) want=$((128 + $(kill -l KILL))) ;;
  esac
  [ "$rc" -eq "$want" ] || fail "$how: the entry ended with $rc, not $want"
  if ! still=$(left_after); then
    fail "$how: the test's folder stayed: $still"
    rm -rf "${run:?}"/*
  fi
  rm -f "$run.where" "$run.session"
done
[ "$failed" -eq 0 ] && echo "own_temp_folder.sh removes the test's folder however the test ends"
exit "$failed"
