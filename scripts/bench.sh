#!/usr/bin/env bash
# Measures the program against a bare Qt 6 window program built alongside,
# in the same run (these machines are shared and noisy: compare the ratios,
# not the absolute figures), and prints a table. A second baseline is the
# same bare window with one label in it: the first line of text costs a Qt
# program about 10 ms and 4 MB of font machinery, which the empty window
# never pays.
#
#   - start-up: from starting the process to its first window mapped on a
#     private Xvfb with no window manager (the splash, for the program);
#   - peak memory (VmHWM) by then, and with all three windows of the program
#     open (splash gone by then; tally sheet and summary page up);
#   - ComputeSummary per call (Google Benchmark);
#   - Print, from the menu entry to the job handed to CUPS, against a
#     private print service, and the size of the PDF the printer receives;
#   - what a user feels, on the same Xvfb: a click on a spinner's arrow
#     until its box is repainted, and View Summary until the summary page
#     is painted, the first time (the page is made) and again (aim: one
#     frame at 60 Hz, 16.7 ms).
#
#   scripts/bench.sh [RUNS]        (default 21 runs of each program)
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${1:-21}
build=$top/build-bench

"$top/scripts/install-deps.sh" test >/dev/null
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" >/dev/null

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# A private X server with no window manager, so a window is mapped by the
# program itself, as soon as it is ready.
source "$top/tests/e2e/xsession.sh"
xsession_start 1280x1024x24 bare
work=$XSESSION_DIR/bench
mkdir "$work"

# Start-up and the memory by then, the two programs in turn.
measure_startup() {
    local i
    for ((i = 0; i < runs; i++)); do
        "$build/bench/mapwatch" --settle 300 "$build/app/korvane" >>"$work/korvane"
        "$build/bench/mapwatch" --settle 300 "$build/bench/barewindow" >>"$work/bare"
        "$build/bench/mapwatch" --settle 300 "$build/bench/barewindow" --label >>"$work/label"
    done
}

# The program with all its windows open: past the splash, a count typed,
# File, View Summary; then its peak memory.
measure_all_windows() {
    local i pid tally menu
    for ((i = 0; i < (runs + 1) / 2; i++)); do
        "$build/app/korvane" &
        pid=$!
        tally=$(xdotool search --sync --onlyvisible --name '^Korvane$' | head -n1)
        sleep 0.2
        eval "$(xdotool getwindowgeometry --shell "$tally")"
        menu=$((HEIGHT - 305))
        xdotool mousemove --window "$tally" 40 $((menu + 73)) click 1 key ctrl+a type 7
        xdotool mousemove --window "$tally" 18 $((menu / 2)) click 1
        sleep 0.2
        xdotool mousemove --window "$tally" 40 $((menu + 12)) click 1
        xdotool search --sync --onlyvisible --name '^Form2$' >/dev/null
        sleep 0.5
        awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" >>"$work/korvane-all"
        kill "$pid"
        wait "$pid" 2>/dev/null || true
    done
}

measure_startup
measure_all_windows
latency_runs=$((runs * 5 + 1))
read -r spinner_ms first_view_ms again_view_ms < <("$build/bench/bench_latency" "$latency_runs")

korvane_ms=$(awk '{ print $1 }' "$work/korvane" | median)
bare_ms=$(awk '{ print $1 }' "$work/bare" | median)
korvane_kb=$(awk '{ print $3 }' "$work/korvane" | median)
bare_kb=$(awk '{ print $3 }' "$work/bare" | median)
label_ms=$(awk '{ print $1 }' "$work/label" | median)
label_kb=$(awk '{ print $3 }' "$work/label" | median)
all_kb=$(median <"$work/korvane-all")

summary_ns=$("$build/bench/bench_compute_summary" --benchmark_filter=TypicalMatch \
    --benchmark_repetitions=5 --benchmark_format=csv 2>/dev/null |
    awk -F, '/_median/ { printf "%.0f", $4 }')

"$top/tests/support/with-printer.sh" -- bash -c "
    QT_QPA_PLATFORM=offscreen '$build/bench/bench_print' --benchmark_format=csv 2>/dev/null |
        awk -F, '/^\"BM_Print\// && /_median/ { printf \"%.1f\", \$3 }' >'$work/print'
    ls -l \"\$KORVANE_TEST_PRINT_OUT\"/1-*.pdf | awk '{ print \$5 }' >'$work/pdf'
" >/dev/null 2>&1
print_ms=$(cat "$work/print")
pdf_bytes=$(cat "$work/pdf")

mb() { awk -v k="$1" 'BEGIN { printf "%.1f MB", k / 1024 }'; }

cat <<TABLE
| measure | Korvane | bare window | ratio | bare window with a label | ratio | aim |
|---|---|---|---|---|---|---|
| start-up to first window mapped (median of $runs) | ${korvane_ms} ms | ${bare_ms} ms | $(ratio "$korvane_ms" "$bare_ms") | ${label_ms} ms | $(ratio "$korvane_ms" "$label_ms") | 1.1 |
| peak memory at that point | $(mb "$korvane_kb") | $(mb "$bare_kb") | $(ratio "$korvane_kb" "$bare_kb") | $(mb "$label_kb") | $(ratio "$korvane_kb" "$label_kb") | 1.15 |
| peak memory, tally sheet and summary page open | $(mb "$all_kb") | $(mb "$bare_kb") | $(ratio "$all_kb" "$bare_kb") | $(mb "$label_kb") | $(ratio "$all_kb" "$label_kb") | 1.15 |
| ComputeSummary, one call (median of 5) | ${summary_ns} ns | | | | | |
| Print, menu entry to job handed to CUPS (median) | ${print_ms} ms | | | | | 100 ms |
| size of the printed page (PDF) | $((pdf_bytes / 1024)) KB | | | | | |
| spinner click to its box repainted (median of $latency_runs) | ${spinner_ms} ms | | | | | 16.7 ms |
| View Summary to the page painted, page made anew (median of $latency_runs) | ${first_view_ms} ms | | | | | 16.7 ms |
| View Summary to the page painted, page already open (median of $latency_runs) | ${again_view_ms} ms | | | | | 16.7 ms |
TABLE
