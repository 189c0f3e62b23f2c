#!/usr/bin/env bash
# The real program on a desktop: the splash comes up without a title bar,
# centred; a window "Korvane" replaces it after 2.5 s at the earliest; closing that
# window through the window manager ends the process with status 0.
#
# usage: startup.sh PATH/TO/korvane

set -euo pipefail
korvane=$1
source "$(dirname "$0")/xsession.sh"
xsession_start 1024x768x24

is_logged_tally() { [ "$(logged_field "$1" title)" = Korvane ]; }

start=$EPOCHREALTIME
mark=$(window_log_mark)
"$korvane" &
program=$!
XSESSION_PIDS+=("$program")
XSESSION_PROGRAM=$program

# From the server's own account of the windows: a sanitized program on a busy
# machine spends most of the splash's 2.5 s before it reaches the screen.
splash=$(wait_for_logged_window_where is_logged_splash 30 "$mark") || fail "no splash window appeared"
splash_number=${splash%%:*}
splash=${splash#*:}
splash_id=$(logged_field "$splash" id)
[ "$(logged_frame "$splash_id")" = "0,0,0,0" ] || fail "the splash has a frame: $(logged_frame "$splash_id")"
X=$(logged_field "$splash" x) Y=$(logged_field "$splash" y)
WIDTH=$(logged_field "$splash" w) HEIGHT=$(logged_field "$splash" h)
centre_x=$((X + WIDTH / 2)); centre_y=$((Y + HEIGHT / 2))
[ $((centre_x - 512)) -ge -1 ] && [ $((centre_x - 512)) -le 1 ] || fail "splash not centred: x $X width $WIDTH"
[ $((centre_y - 384)) -ge -1 ] && [ $((centre_y - 384)) -le 1 ] || fail "splash not centred: y $Y height $HEIGHT"

tally=$(wait_for_window "Korvane" 30) || fail "no window Korvane appeared"
tally_line=$(wait_for_logged_window_where is_logged_tally 30 "$mark") || fail "the window log has no tally sheet"
splash_gone=$(logged_unmap_line "$splash_id" "$splash_number")
[ -n "$splash_gone" ] && [ "$splash_gone" -lt "${tally_line%%:*}" ] || fail "the tally sheet came up with the splash"
elapsed=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }')
echo "tally sheet after ${elapsed} s"
# Never early. How late is the machine's business: tst_splash measures the
# 2.5 s against a timer of its own, which a busy machine delays alike.
awk -v t="$elapsed" 'BEGIN { exit !(t >= 2.4) }' || fail "the tally sheet came after ${elapsed} s"
xdotool search --onlyvisible --class korvane | while read -r id; do
    [ "$(xdotool getwindowname "$id")" = "Korvane" ] || fail "a window other than the tally sheet is visible"
done
[ "$(frame_extents "$tally")" != "0, 0, 0, 0" ] || fail "the tally sheet has no title bar"

wmctrl -c Korvane
status=0
timeout 60 tail --pid="$program" -f /dev/null || fail "the program is still running after its window closed"
wait "$program" || status=$?
[ "$status" -eq 0 ] || fail "the program exited with status $status"
echo "PASS"
