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

start=$EPOCHREALTIME
"$korvane" &
program=$!
XSESSION_PIDS+=("$program")

# A sanitized program on a busy machine takes its time to show anything.
splash=$(wait_for_window_where is_splash 30) || fail "no splash window appeared"
[ "$(frame_extents "$splash")" = "0, 0, 0, 0" ] || fail "the splash has a frame: $(frame_extents "$splash")"
eval "$(xdotool getwindowgeometry --shell "$splash")"
centre_x=$((X + WIDTH / 2)); centre_y=$((Y + HEIGHT / 2))
[ $((centre_x - 512)) -ge -1 ] && [ $((centre_x - 512)) -le 1 ] || fail "splash not centred: x $X width $WIDTH"
[ $((centre_y - 384)) -ge -1 ] && [ $((centre_y - 384)) -le 1 ] || fail "splash not centred: y $Y height $HEIGHT"
wait_for_window Korvane 0 >/dev/null && fail "the tally sheet is up with the splash"

tally=$(wait_for_window "Korvane" 30) || fail "no window Korvane appeared"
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
