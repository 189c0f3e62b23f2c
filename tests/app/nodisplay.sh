#!/usr/bin/env bash
# Started where there is no display, the program says so in one line, with
# how to run it without a screen, and exits with status 1: no Qt abort, no
# core dump.
set -uo pipefail
korvane=$1
output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$korvane" 2>&1)
status=$?
[ "$status" -eq 1 ] || { echo "FAIL: exit status $status, output: $output"; exit 1; }
[ "$(printf '%s\n' "$output" | wc -l)" -eq 1 ] || { echo "FAIL: more than one line: $output"; exit 1; }
case $output in
  *"no display"*"xvfb-run -a korvane"*) echo "PASS: $output" ;;
  *) echo "FAIL: unexpected message: $output"; exit 1 ;;
esac
