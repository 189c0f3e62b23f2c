#!/usr/bin/env bash
# Measures korvane.exe under Wine against a bare Qt window program built the
# same way (bench/barewindow.cpp: static, Release, the same compiler and
# flags), both run under the same Wine in the same run (the machine is
# shared and noisy: compare the ratios, not the absolute figures), and
# prints a table. The second baseline, the bare window with one label, pays
# for the font machinery any window with a caption needs.
#
#   - start-up: from starting the process to its first window mapped, on a
#     private Xvfb with no window manager (the splash, for the program);
#     Wine's server and services are up before, as on a desktop where some
#     Windows program has run, and each program has run once unmeasured;
#   - peak memory by then (the process's VmHWM, which is also what Windows'
#     GetProcessMemoryInfo gives a program under Wine as PeakWorkingSetSize),
#     and with the tally sheet and the summary page open;
#   - Print, from the menu entry to the job handed to the print system
#     (Wine's spooler, which hands it to CUPS before it returns), against a
#     private print service, two seconds apart so that the service's own
#     work on each job is done before the next; the first one apart, which
#     loads the spooler and the printer's driver; and the size of the PDF
#     the printer gets.
#
#   scripts/bench-windows.sh [RUNS]        (default 11 runs of each program)
#
# Builds what it needs in build-windows/ (with the bench programs) first.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${1:-11}
build=$top/build-windows
mapwatch=$build/host-tools/mapwatch

if [ "${2:-}" != --in-wine ]; then
  "$top/scripts/install-deps.sh" windows-test >/dev/null
  "$top/scripts/build-windows.sh" "$build" -DKORVANE_BENCHMARKS=ON >/dev/null
  # The watcher runs on this machine, beside Wine.
  g++ -std=c++20 -O2 -Wall -Wextra -Werror "$top/bench/mapwatch.cpp" -lxcb -o "$mapwatch"
  exec "$top/tests/support/with-printer.sh" -- "$top/tests/support/with-wine.sh" -- "$0" "$runs" --in-wine
fi

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
mb() { awk -v k="$1" 'BEGIN { printf "%.1f MB", k / 1024 }'; }

# A private X server with no window manager, so a window is mapped by the
# program itself, as soon as it is ready. Wine's own programs start on it
# too: this Wine prefix has run nothing yet.
# shellcheck source=tests/e2e/xsession.sh
source "$top/tests/e2e/xsession.sh"
xsession_start 1280x1024x24 bare
work=$XSESSION_DIR/bench
mkdir "$work"
korvane=$build/korvane.exe
bare=$build/barewindow.exe

# Wine's server stays up between the runs, and its services with it once
# something has run; each program runs once before it is measured. Memory
# is read a second after the map, when both have long stopped growing
# (under Wine a program's memory still climbs for a few tenths of a second
# after its first window is up), and before the splash's 2.5 s are over.
wineserver -p
watch() { "$mapwatch" --settle 1000 wine "$@"; }
watch "$korvane" >/dev/null
watch "$bare" >/dev/null

for ((i = 0; i < runs; i++)); do
  watch "$korvane" >>"$work/korvane"
  watch "$bare" >>"$work/bare"
  watch "$bare" --label >>"$work/label"
done

# The program with all its windows open: past the splash, a count typed,
# File, View Summary; then its peak memory.
is_tally() { [ "$(xdotool getwindowname "$1" 2>/dev/null)" = Korvane ]; }
is_page() { [ "$(xdotool getwindowname "$1" 2>/dev/null)" = Form2 ]; }
for ((i = 0; i < (runs + 1) / 2; i++)); do
  wine "$korvane" &
  pid=$!
  XSESSION_PROGRAM=$pid
  tally=$(wait_for_window_where is_tally 30) || fail "no tally sheet"
  sleep 0.2
  menu=$(($(xwininfo -id "$tally" | awk '/^ *Height:/ { print $2 }') - 305))
  xdotool mousemove --window "$tally" 40 $((menu + 73)) click 1 key ctrl+a type 7
  xdotool mousemove --window "$tally" 18 $((menu / 2)) click 1
  sleep 0.3
  xdotool mousemove --window "$tally" 40 $((menu + 12)) click 1
  wait_for_window_where is_page 30 >/dev/null || fail "no summary page"
  sleep 0.5
  awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" >>"$work/korvane-all"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
done
XSESSION_PROGRAM=

wine "$build/print_timing.exe" 11 >"$work/print" 2>"$work/print.log" ||
  fail "print_timing failed: $(cat "$work/print.log")"
# A Windows program ends its lines with a carriage return.
read -r print_ms first_print_ms < <(tr -d '\r' <"$work/print")
pdf_bytes=$(find "$KORVANE_TEST_PRINT_OUT" -name '1-*.pdf' -printf '%s\n' | sed -n 1p)
wineserver -k

korvane_ms=$(awk '{ print $1 }' "$work/korvane" | median)
bare_ms=$(awk '{ print $1 }' "$work/bare" | median)
label_ms=$(awk '{ print $1 }' "$work/label" | median)
korvane_kb=$(awk '{ print $3 }' "$work/korvane" | median)
bare_kb=$(awk '{ print $3 }' "$work/bare" | median)
label_kb=$(awk '{ print $3 }' "$work/label" | median)
all_kb=$(median <"$work/korvane-all")

cat <<TABLE
| measure (under Wine) | korvane.exe | bare window | ratio | bare window with a label | ratio | aim |
|---|---|---|---|---|---|---|
| start-up to first window mapped (median of $runs) | ${korvane_ms} ms | ${bare_ms} ms | $(ratio "$korvane_ms" "$bare_ms") | ${label_ms} ms | $(ratio "$korvane_ms" "$label_ms") | 1.10 |
| peak memory at that point | $(mb "$korvane_kb") | $(mb "$bare_kb") | $(ratio "$korvane_kb" "$bare_kb") | $(mb "$label_kb") | $(ratio "$korvane_kb" "$label_kb") | 1.10 |
| peak memory, tally sheet and summary page open | $(mb "$all_kb") | $(mb "$bare_kb") | $(ratio "$all_kb" "$bare_kb") | $(mb "$label_kb") | $(ratio "$all_kb" "$label_kb") | |
| Print, menu entry to job handed to the print system (median of 11) | ${print_ms} ms | | | | | 100 ms |
| Print, the first one (spooler and printer driver loaded) | ${first_print_ms} ms | | | | | |
| size of the printed page (PDF) | $((pdf_bytes / 1024)) KB | | | | | |
TABLE
