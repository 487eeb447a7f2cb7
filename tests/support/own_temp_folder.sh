#!/usr/bin/env bash
# Runs one ctest entry (the command and its arguments) with a temporary folder of its own inside
# the run's, and removes that folder when the test ends, however it ends.
#
# A test that ends by a time limit leaves what it made: its own limit aborts it, and ctest kills
# an entry that runs over with every process it started, this script too. So a remover in a
# session of its own holds the reading end of a pipe whose writing end the test and its children
# inherit, and removes the folder once the last of them has gone; a test that ends by itself has
# its folder removed here before the entry ends, so the run's temporary folder is empty when
# ctest is.
set -u
run=${TMPDIR:-/tmp}
folder=$(mktemp -d "$run/tlx_entry_XXXXXX") || exit 1
# The permission tests let the accounts they act as pass (not list) from the temporary folder down
# to their files; the run's folder above it must let them pass too, as it did when it was theirs.
[ -O "$run" ] && chmod go+x "$run"
exec 9> >(setsid sh -c 'cat >/dev/null; rm -rf -- "$1"' remover "$folder" <&0 >/dev/null 2>&1 &)
TMPDIR=$folder "$@"
status=$?
rm -rf -- "$folder"
exec 9>&-
# A test ended by a signal (its own limit aborts it) is told to ctest as ended by that signal.
if [ "$status" -gt 128 ] && [ "$status" -lt 160 ]; then
    trap - "$((status - 128))" 2>/dev/null
    kill -s "$((status - 128))" $$
fi
exit "$status"
