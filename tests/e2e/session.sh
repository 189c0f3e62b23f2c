#!/usr/bin/env bash
# A match kept by hand on a desktop, with the real program, a window manager
# and a real print service: counts clicked on the spinners' arrows and typed
# into a box, File, View Summary, Print on the summary page, every printed
# figure read back from the printer's PDF; then every counter back to 0 for
# the zero-total warning and a page without percentages; File, Exit. Only
# the X server is used to drive the program, as a person's mouse and
# keyboard would.
#
# usage: tests/support/with-printer.sh -- session.sh PATH/TO/korvane

set -euo pipefail
korvane=$1
# shellcheck source=tests/e2e/xsession.sh
source "$(dirname "$0")/xsession.sh"
for tool in xdotool wmctrl xwininfo pdftotext; do
    command -v "$tool" >/dev/null || fail "$tool is missing"
done

# shellcheck source=tests/e2e/driving.sh
source "$(dirname "$0")/driving.sh"
need_private_printer

xsession_start 1024x768x24

# --- Checking the paper ------------------------------------------------------

# Checks the seventeen figures of a printed page, in order: each is the text
# pdftotext finds between the caption before it and its own caption (box and
# label of a row share a line, box first). An empty figure has nothing there.
check_page() {
    local file=$1 label=$2
    shift 2
    local expected=("$@") text rest segment got i wrong=""
    text=$(pdftotext -raw "$file" - | tr -s '[:space:]' ' ') || fail "pdftotext cannot read $file"
    rest=${text%%"${captions[0]}"*}
    [ "$rest" != "$text" ] || fail "the page has no caption \"${captions[0]}\": $text"
    got=${rest% }
    got=${got##* }
    [ "$got" = "${expected[0]}" ] ||
        wrong+=$'\n'"  figure 1 (${captions[0]}): printed \"$got\", expected \"${expected[0]}\""
    rest=$text
    for ((i = 1; i < 17; i++)); do
        rest=${rest#*"${captions[i - 1]}"}
        segment=${rest%%"${captions[i]}"*}
        [ "$segment" != "$rest" ] || fail "the page has no caption \"${captions[i]}\" after \"${captions[i - 1]}\": $text"
        got=${segment# }
        got=${got% }
        [ "$got" = "${expected[i]}" ] ||
            wrong+=$'\n'"  figure $((i + 1)) (${captions[i]}): printed \"$got\", expected \"${expected[i]}\""
    done
    rest=${rest#*"${captions[16]}"}
    [ -z "${rest// /}" ] || wrong+=$'\n'"  text after the last figure: \"$rest\""
    [ -z "$wrong" ] || fail "the $label page is wrong:$wrong"$'\n'"  pdftotext gives: $text"
    ok "all 17 figures of the $label page are right"
}

# --- The session -------------------------------------------------------------

mark=$(window_log_mark)
"$korvane" </dev/null &
program=$!
XSESSION_PIDS+=("$program")
XSESSION_PROGRAM=$program

wait_for_logged_window_where is_logged_splash "$WAIT" "$mark" >/dev/null || fail "no splash window appeared"
ok "splash"
tally=$(wait_for_window Korvane "$WAIT") || fail "no window \"Korvane\" appeared after the splash"
deadline=$((SECONDS + WAIT))
while wait_for_window_where is_splash 0 >/dev/null; do
    [ $SECONDS -le $deadline ] || fail "the splash is still up ${WAIT} s after the tally sheet came"
    sleep 0.05
done
window_info "$tally"
tally_menu=$((WH - TALLY_CLIENT_HEIGHT))
((tally_menu > 0 && tally_menu < 60)) || fail "the tally sheet is $WH pixels high, an odd menu bar of $tally_menu"
ok "tally sheet, menu bar $tally_menu pixels"
activate "$tally"

# First pass. Every counter gets a count of its own, none 0, so a figure
# that leaves out a counter or takes a wrong one shows it:
#   t1 2, t2 8, t3 4, t4 11 (typed), t5 1, t6 3, t7 5, T8 7,
#   TG1 6, TG2 9, TG3 10, W1 12, W2 13, W3 14.
count_the_match
lower_arrow S6 3
ok "counted on the tally sheet"

view_summary
ok "summary page, menu bar $page_menu pixels"

print_page
check_page "$PRINTED" "first" "${MATCH_FIGURES[@]}"

# Second pass: every counter back to 0. Closing the page unloads it, so View
# Summary makes it afresh.
wmctrl -c Form2
wait_until_gone Form2
ok "closed the summary page"
activate "$tally"
upper_arrow S1 2
upper_arrow S2 9 # one more than needed: stays at 0
upper_arrow S3 4
# S4 is still at 0 under the typed 11: down and up again writes its own 0.
lower_arrow S4 1
upper_arrow S4 1
upper_arrow S5 1
upper_arrow S6 3
upper_arrow S7 5
upper_arrow S8 7
upper_arrow SG1 6
upper_arrow SG2 9
upper_arrow SG3 12 # two more than needed
upper_arrow SW1 12
type_into W2 0 # SW3 stays at 13; the box is what counts
upper_arrow SW4 14
ok "counted every counter back to 0"

choose "$tally" "$tally_menu" 18 1 2 "File, View Summary"
# The warning comes first; the page shows only once it has been answered.
warning=$(wait_for_window_where is_warning_or_page "$WAIT") || fail "neither a warning nor the summary page came up"
[ "$(xdotool getwindowname "$warning")" = Error ] || fail "the summary page came up before, or without, the zero-total warning"
visible_titled Form2 && fail "the summary page is up before the warning was answered"
ok "a message \"Error\" came up"
activate "$warning"
xdotool key Return
wait_until_gone Error
page=$(wait_for_window Form2 "$WAIT") || fail "no summary page after the warning was answered"
visible_titled Error && fail "a second message \"Error\" came up after the warning"
ok "answered the warning; summary page up"
window_info "$page"
page_menu=$((WH - PAGE_CLIENT_HEIGHT))

print_page
# All counts 0; no percentage of no serves.
expected=(0 0 "" 0 "" 0 0 "" 0 "" 0 0 0 0 "" 0 "")
check_page "$PRINTED" "zero-total" "${expected[@]}"

choose "$tally" "$tally_menu" 18 2 2 "File, Exit"
timeout 60 tail --pid="$program" -f /dev/null || fail "the program is still running a minute after File, Exit"
status=0
wait "$program" || status=$?
# Reaped: its number may be reused, so it must not be stopped at the end.
still_ours=()
for pid in "${XSESSION_PIDS[@]}"; do
    [ "$pid" = "$program" ] || still_ours+=("$pid")
done
XSESSION_PIDS=("${still_ours[@]}")
XSESSION_PROGRAM=
[ "$status" -eq 0 ] || fail "the program exited with status $status"
ok "the program exited with status 0"
deadline=$((SECONDS + 5))
while [ -n "$(xdotool search --class korvane 2>/dev/null || true)" ]; do
    [ $SECONDS -le $deadline ] || fail "windows of the program are left after it ended"
    sleep 0.05
done
ok "no window of the program is left"
echo "PASS"
