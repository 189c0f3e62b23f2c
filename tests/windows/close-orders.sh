#!/usr/bin/env bash
# korvane.exe under Wine, its windows closed with the window manager's close
# box in the other orders a person may close them, each in a run of its own:
#   - the tally sheet closed while the summary page is open: the page stays,
#     Print still prints it, and closing it then ends the program (status 0);
#   - the tally sheet closed with no summary page: the program ends (0);
#   - the splash closed before its time is up: the program ends (0) without
#     ever showing the tally sheet.
#
# usage: tests/support/with-printer.sh -- tests/support/with-wine.sh -- close-orders.sh KORVANE.EXE

set -euo pipefail
korvane=$1
# shellcheck source=tests/windows/winsession.sh
source "$(dirname "$0")/winsession.sh"

need_private_printer

# --- The tally sheet first, the summary page still open -----------------------

start_program
wait_for_tally
activate "$tally"
lower_arrow S2 1 # one good first serve: 1 serve, all of them in
view_summary
wmctrl -i -c "$tally"
wait_until_gone Korvane
still_visible_titled Form2 || fail "closing the tally sheet took the summary page with it"
xsession_alive "$program" || fail "closing the tally sheet ended the program with the summary page open"
ok "closed the tally sheet; the summary page stays"

print_page
page_figures "$PRINTED" "$(readback_dir)/paper"
check_figures "$(readback_dir)/paper" "the page printed with the tally sheet gone" \
    1 1 100 0 0 0 0 0 0 0 0 0 0 0 0 0 0
wmctrl -i -c "$page"
program_ends_with 0 "closing the summary page, the last window"

# --- The tally sheet alone ----------------------------------------------------------

start_program
wait_for_tally
wmctrl -i -c "$tally"
program_ends_with 0 "closing the tally sheet with no summary page"

# --- The splash, before its time ---------------------------------------------------

start_program
splash=$(wait_for_window_where is_wine_splash "$WAIT") || fail "no splash window appeared"
# It has no close box; the window manager's close request is what a close
# key sends it.
wmctrl -i -c "$splash"
deadline=$((SECONDS + WAIT))
while xsession_alive "$program"; do
    visible_titled Korvane && fail "the tally sheet came up after the splash was closed"
    [ $SECONDS -le $deadline ] || fail "the program is still running $WAIT s after its splash was closed"
    sleep 0.05
done
program_ends_with 0 "closing the splash before its time"
echo "PASS"
