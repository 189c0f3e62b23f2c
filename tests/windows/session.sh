#!/usr/bin/env bash
# korvane.exe kept by hand on a Windows desktop (Wine), driven only through
# the X server as a person's mouse and keyboard would: the splash, frameless
# and centred, gives way to the tally sheet after about 2.5 s; counts made
# with clicks on the spinners' arrows, with Down and Up on a spinner and by
# typing into a box; File, View Summary, every figure read off the screen;
# Print, Print, every figure read off the printed page's raster; About,
# About Korvane twice, answered by a click on OK and by Enter; every serve
# counter back to 0 for the zero-total warning and the page after it; File,
# Exit, and the program's exit status.
#
# usage: tests/support/with-printer.sh -- tests/support/with-wine.sh -- session.sh KORVANE.EXE

set -euo pipefail
korvane=$1
# shellcheck source=tests/windows/winsession.sh
source "$(dirname "$0")/winsession.sh"

need_private_printer

# --- Start-up ------------------------------------------------------------------

start_program
splash=$(wait_for_window_where is_wine_splash "$WAIT") || fail "no splash window appeared"
splash_seen=$EPOCHREALTIME
window_info "$splash"
read -r screen_w screen_h < <(xwininfo -root | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w, h }')
# With its dialog frame, which Windows draws inside the window.
((WX + WW / 2 - screen_w / 2 >= -1 && WX + WW / 2 - screen_w / 2 <= 1)) ||
    fail "the splash is not centred across: left $WX, width $WW on a screen $screen_w wide"
((WY + WH / 2 - screen_h / 2 >= -1 && WY + WH / 2 - screen_h / 2 <= 1)) ||
    fail "the splash is not centred down: top $WY, height $WH on a screen $screen_h high"
visible_titled Korvane && fail "the tally sheet is up with the splash"
ok "splash, no title bar, centred ($WW x $WH at $WX,$WY)"

wait_for_tally
elapsed=$(awk -v a="$splash_seen" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }')
# The splash's 2.5 s run from before it is drawn to the tally sheet's map.
awk -v t="$elapsed" 'BEGIN { exit !(t >= 1.5 && t < 8) }' ||
    fail "the tally sheet came ${elapsed} s after the splash showed, not about 2.5 s"
wait_for_window_where is_wine_splash 0 >/dev/null && fail "the splash is still up beside the tally sheet"
[ "$(frame_extents "$tally")" != "0, 0, 0, 0" ] || fail "the tally sheet has no title bar"
ok "tally sheet ${elapsed} s after the splash showed, menu bar $tally_menu pixels"

# --- Counting ------------------------------------------------------------------

activate "$tally"
# Every counter gets a count of its own, none 0, so a figure that leaves out
# a counter or takes a wrong one shows it:
#   t1 2, t2 8, t3 4, t4 11 (typed), t5 1, t6 3 (keys), t7 5, T8 7,
#   TG1 6, TG2 9, TG3 10, W1 12, W2 13, W3 14.
count_the_match
# S6 with the keyboard: into its box, Tab to the spinner (it follows its box
# in the tab order), Down counts up and Up down.
type_into t6 0
xdotool key Tab Down Down Down Down Up
ok "counted on the tally sheet with the mouse and the keyboard"

# --- The summary on the screen and on paper ------------------------------------

view_summary
ok "summary page, menu bar $page_menu pixels"
side_by_side
screen_figures "$page" "$page_menu" "$(readback_dir)/screen"
check_figures "$(readback_dir)/screen" "the summary page on the screen" "${MATCH_FIGURES[@]}"

print_page
page_figures "$PRINTED" "$(readback_dir)/paper"
check_figures "$(readback_dir)/paper" "the printed page" "${MATCH_FIGURES[@]}"
words=$(cat "$(readback_dir)/paper/words")
for heading in "Summary Page" "Service Game" "Ground Strokes" "Korvane Dediri Pro" "${captions[@]}"; do
    [[ " $(letters_and_blanks "$words") " == *" $(letters_and_blanks "$heading") "* ]] ||
        fail "the printed page has no \"$heading\": $words"
done
ok "the printed page carries its title, headings, captions and footer"

# --- About ------------------------------------------------------------------------

about_text=" Korvane Dediri Pro-  the courtside tally for a tennis player's serves and points. This program is free.  More freeware and sharware programs by the same author are on the web https://korvane.example/programs"
about() {
    choose "$tally" "$tally_menu" 55 1 1 "About, About Korvane"
    box=$(wait_for_window "About Korvane" "$WAIT") || fail "no message \"About Korvane\" came up"
    seen=$(box_text "$box")
    text_reads_as "$seen" "$about_text" || fail "the About message reads \"$seen\""
    ok "the About message says what it should"
}
about
read -r ok_x ok_y < <(word_at "$box" OK) || fail "no OK button read on the About message"
click "$box" "$ok_x" "$ok_y"
wait_until_gone "About Korvane"
ok "answered About with a click on OK"
about
activate "$box"
xdotool key Return
wait_until_gone "About Korvane"
if ! still_visible_titled Korvane || ! still_visible_titled Form2; then fail "About took a window with it"; fi
ok "answered About with Enter; both windows still up"

# --- The zero-total warning --------------------------------------------------------

# No serve at all: every serve counter's box set to 0 by typing. The page is
# closed first, so View Summary makes it anew behind the warning.
wmctrl -i -c "$page"
wait_until_gone Form2
activate "$tally"
for box in t1 t2 t3 t4 t5 t6 t7 T8; do
    type_into "$box" 0
done
choose "$tally" "$tally_menu" 18 1 2 "File, View Summary"
warning=$(wait_for_window_where is_warning_or_page "$WAIT") || fail "neither a warning nor the summary page came up"
[ "$(xdotool getwindowname "$warning")" = Error ] || fail "the summary page came up before, or without, the zero-total warning"
visible_titled Form2 && fail "the summary page is up before the warning was answered"
seen=$(box_text "$warning")
text_reads_as "$seen" "Cannot occur. The total number in must be at least as great as the total number hit" ||
    fail "the warning reads \"$seen\""
ok "the zero-total warning came up and says what it should"
activate "$warning"
xdotool key Return
wait_until_gone Error
page=$(wait_for_window Form2 "$WAIT") || fail "no summary page after the warning was answered"
window_info "$page"
page_menu=$((WH - PAGE_CLIENT_HEIGHT))
# No serve, so no percentage; the points outside the serve still count:
# 11 = TG1+TG2+TG3+W1+W2+W3 = 6+9+10+12+13+14, 12 = W1+W2+W3, 13 = TG1+TG2+TG3,
# 14 = TG1, 16 = W2.
side_by_side
screen_figures "$page" "$page_menu" "$(readback_dir)/zero"
check_figures "$(readback_dir)/zero" "the zero-total page on the screen" \
    0 0 "" 0 "" 0 0 "" 0 "" 64 39 25 6 "" 13 ""

# --- Exit -------------------------------------------------------------------------

choose "$tally" "$tally_menu" 18 2 2 "File, Exit"
program_ends_with 0 "File, Exit"
echo "PASS"
