# shellcheck shell=bash
# Sourced by the sessions that drive the real korvane.exe under Wine, inside
# tests/support/with-wine.sh (and tests/support/with-printer.sh around it
# where the session prints). Wine puts the program's windows on that
# session's X server, framed by its window manager, so the Linux sessions'
# helpers drive them as they are; what is Windows' own is here: starting the
# program under Wine, how its windows look to the window manager, and how
# it ends.

set -euo pipefail
windows_tests=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$windows_tests/../.." && pwd)

if [ -z "${KORVANE_WINE_SESSION:-}" ] || [ ! -f "$KORVANE_WINE_SESSION" ]; then
    echo "FAIL: no Wine session; run this through tests/support/with-wine.sh" >&2
    exit 1
fi

# shellcheck source=tests/e2e/xsession.sh
source "$repo/tests/e2e/xsession.sh"
# shellcheck source=tests/e2e/driving.sh
source "$repo/tests/e2e/driving.sh"
# shellcheck source=tests/windows/readback.sh
source "$windows_tests/readback.sh"

# The screen is with-wine.sh's; a failure saves a picture of it.
XSESSION_DISPLAY=$DISPLAY

for tool in xdotool wmctrl xwininfo xprop import convert tesseract pdftoppm; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh windows-test)"
done

# Starts korvane.exe (the path in $korvane) in this Wine session; sets
# program. Its process is the Windows program's, and its exit status the
# program's own.
start_program() {
    "$repo/tests/support/wine-run.sh" "${korvane:?}" </dev/null &
    program=$!
    XSESSION_PIDS+=("$program")
    XSESSION_PROGRAM=$program
}

# Waits for the program to end by itself and checks its exit status.
program_ends_with() {
    local expected=$1 why=$2 status=0 pid still_ours=()
    timeout "$WAIT" tail --pid="$program" -f /dev/null ||
        fail "the program is still running $WAIT s after $why"
    wait "$program" || status=$?
    # Reaped: its number may be reused, so it must not be stopped at the end.
    for pid in "${XSESSION_PIDS[@]}"; do
        [ "$pid" = "$program" ] || still_ours+=("$pid")
    done
    XSESSION_PIDS=("${still_ours[@]}")
    XSESSION_PROGRAM=
    [ "$status" -eq "$expected" ] || fail "after $why the program exited with status $status, not $expected"
    ok "$why ended the program with status $status"
    local deadline=$((SECONDS + 5))
    while [ -n "$(xdotool search --onlyvisible --class korvane 2>/dev/null || true)" ]; do
        [ $SECONDS -le $deadline ] || fail "windows of the program are left after it ended"
        sleep 0.05
    done
}

# The splash: the one window of the program that the window manager gave
# no frame at all (the menus' popups are not managed, so they have none to
# give). Wine does not mark it as a splash the way Qt does on X.
is_wine_splash() {
    [[ $(xwininfo -id "$1" 2>/dev/null) == *"Override Redirect State: no"* ]] &&
        [ "$(frame_extents "$1" 2>/dev/null)" = "0, 0, 0, 0" ]
}

# Waits for the tally sheet "Korvane" and sets tally and tally_menu.
wait_for_tally() {
    tally=$(wait_for_window Korvane "$WAIT") || fail "no window \"Korvane\" appeared"
    window_info "$tally"
    tally_menu=$((WH - TALLY_CLIENT_HEIGHT))
    ((tally_menu > 0 && tally_menu < 60)) || fail "the tally sheet is $WH pixels high, an odd menu bar of $tally_menu"
}


# The two windows side by side, as a user puts them to see both, and the
# tally sheet in front: the summary page then lies clear of it, and its
# boxes show no text cursor (that blinks only in the active window).
side_by_side() {
    xdotool windowmove --sync "$tally" 20 60 >/dev/null 2>&1 || true
    xdotool windowmove --sync "$page" 520 60 >/dev/null 2>&1 || true
    activate "$tally"
    sleep 0.3
}
