#!/usr/bin/env bash
# Print on korvane.exe under Wine when the page cannot be printed at once,
# for each fault Wine lets the program meet; the summary page's figures are
# read off the screen before and after, and the program keeps running:
#   no_service    no print service at all: Wine then knows of no printer,
#                 and Print says so in a message "Print"; nothing is printed.
#   no_default    no printer chosen as the default in Windows' own settings,
#                 while the program runs (Wine makes the print service's
#                 default Windows' default again for each program that
#                 starts): Print says so in a message "Print".
#   offline       the default printer set to be used offline in Windows'
#                 own printer settings: Print hands the page over all the
#                 same (a stale setting must not keep a PC from printing)
#                 and says in a message "Print" that it waits in the
#                 printer's queue; Wine's spooler prints it at once.
#   paused_queue  the print service's queue stopped: Wine tells Windows
#                 programs nothing of it and takes the job, which waits in
#                 the queue; the page comes out once the queue is started.
#
# usage: tests/support/with-printer.sh [--no-service | --disable] -- tests/support/with-wine.sh --
#            print-fault.sh FAULT KORVANE.EXE PRINTERSETTING.EXE

set -euo pipefail
fault=$1
korvane=$2
setting_tool=$3
# shellcheck source=tests/windows/winsession.sh
source "$(dirname "$0")/winsession.sh"

[ -n "${KORVANE_TEST_PRINT_OUT:-}" ] || fail "run this through tests/support/with-printer.sh"

# A setting of the default printer, as its user makes it in Windows.
printer_setting() {
    "$repo/tests/support/wine-run.sh" "$setting_tool" "$1" || fail "the printer did not take the setting \"$1\""
}

settings="Windows' printer settings (Settings, Printers & scanners)"
case $fault in
    no_service)
        message="No printer is set up. Add a printer in $settings, then choose Print again."
        ;;
    no_default)
        message="There is no default printer, which is where Print sends the page. Set a printer as the default in $settings, then choose Print again."
        ;;
    offline)
        message="The printer \"$KORVANE_TEST_PRINTER\" is offline. The page waits in its queue and prints once the printer is switched on and connected, and not set to be used offline in $settings."
        printer_setting offline
        ;;
    paused_queue)
        LC_ALL=C lpstat -p "$KORVANE_TEST_PRINTER" | grep -q disabled || fail "the queue is not stopped; run this with with-printer.sh --disable"
        ;;
    *) fail "no such fault: $fault" ;;
esac

# Three serves, all in, one of them an ace.
expected=(3 3 100 0 0 0 1 33.3333333333333 0 0 1 1 0 0 0 1 33.3333333333333)

figures_on_screen() {
    side_by_side
    screen_figures "$page" "$page_menu" "$(readback_dir)/$1"
    check_figures "$(readback_dir)/$1" "the summary page on the screen, $1" "${expected[@]}"
}

# Nothing at the printer, and no job waiting at the print service for it.
nothing_printed() {
    [ -z "$(pdfs_now)" ] || fail "a page reached the printer: $(pdfs_now)"
    if [ -n "${KORVANE_TEST_PRINTER_URI:-}" ]; then
        local jobs
        jobs=$(LC_ALL=C lpstat -W all -o 2>&1) || true
        [ -z "$jobs" ] || fail "the print service got a job: $jobs"
    fi
    ok "nothing was printed"
}

# A complete PDF at the printer; sets PRINTED.
wait_for_page() {
    local deadline=$((SECONDS + 60)) file
    while :; do
        file=$(pdfs_now | sed -n 1p)
        if [ -n "$file" ] && [[ $(tail -c 16 "$file") == *%%EOF* ]]; then
            PRINTED=$file
            return 0
        fi
        [ $SECONDS -le $deadline ] || fail "no complete page reached the printer within 60 s"
        sleep 0.1
    done
}

start_program
wait_for_tally
activate "$tally"
lower_arrow S1 1
lower_arrow S2 2
view_summary
figures_on_screen "before Print"
[ "$fault" != no_default ] || printer_setting no-default

choose "$page" "$page_menu" 18 1 1 "Print, Print"
case $fault in
    no_service | no_default | offline)
        box=$(wait_for_window Print "$WAIT") || fail "Print put up no message"
        seen=$(box_text "$box")
        text_reads_as "$seen" "$message" || fail "the message \"Print\" reads \"$seen\", not \"$message\""
        ok "a message \"Print\" says what is wrong"
        [ "$fault" = offline ] || nothing_printed
        activate "$box"
        xdotool key Return
        wait_until_gone Print
        if ! still_visible_titled Korvane || ! still_visible_titled Form2; then fail "a window went with the message"; fi
        xsession_alive "$program" || fail "the program ended"
        figures_on_screen "after the message"
        ;;
esac

case $fault in
    offline)
        wait_for_page
        ok "the page went to the printer's queue, and Wine printed it"
        ;;
    paused_queue)
        deadline=$((SECONDS + WAIT))
        until [ -n "$(LC_ALL=C lpstat -o "$KORVANE_TEST_PRINTER" 2>/dev/null)" ]; do
            visible_titled Print && fail "Print put up a message (Wine now tells of a stopped queue?)"
            [ $SECONDS -le $deadline ] || fail "no job came to the stopped queue"
            sleep 0.1
        done
        ok "the job waits in the stopped queue: $(LC_ALL=C lpstat -o "$KORVANE_TEST_PRINTER")"
        sleep 1
        [ -z "$(pdfs_now)" ] || fail "a page reached the printer through a stopped queue"
        visible_titled Print && fail "Print put up a message (Wine now tells of a stopped queue?)"
        figures_on_screen "with the job waiting"
        cupsenable "$KORVANE_TEST_PRINTER" || fail "could not start the queue"
        wait_for_page
        ok "the page came out once the queue was started"
        ;;
esac
if [ -n "${PRINTED:-}" ]; then
    page_figures "$PRINTED" "$(readback_dir)/paper"
    check_figures "$(readback_dir)/paper" "the printed page" "${expected[@]}"
fi

choose "$tally" "$tally_menu" 18 2 2 "File, Exit"
program_ends_with 0 "File, Exit"
echo "PASS"
