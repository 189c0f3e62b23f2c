#!/usr/bin/env bash
# The real program and the desktop around it. It takes no command line: Qt's
# own options (-reverse, -qwindowgeometry, -platform, -style) change nothing,
# while what a desktop sets in the environment (QT_SCALE_FACTOR) still
# applies. On a Wayland session that also offers X it opens its windows on X,
# where it can centre the splash. An X server that goes away under it ends it
# with status 1 and one line, not an abort.
#
# usage: environment.sh PATH/TO/korvane

set -euo pipefail
korvane=$1
# shellcheck source=tests/e2e/xsession.sh
source "$(dirname "$0")/xsession.sh"
xsession_start 1024x768x24

readonly WAIT=30
ok() { echo "ok: $*"; }

# Starts the program with the given environment and arguments; sets PROGRAM,
# and MARK, where its windows start in the window log.
start() {
    MARK=$(window_log_mark)
    "$@" &
    PROGRAM=$!
    XSESSION_PIDS+=("$PROGRAM")
    XSESSION_PROGRAM=$PROGRAM
}

stop() {
    kill "$PROGRAM" 2>/dev/null || true
    wait "$PROGRAM" 2>/dev/null || true
    XSESSION_PROGRAM=
}

# The splash on the X server, its size and whether it is centred on the
# 1024x768 screen. Sets SPLASH_WIDTH and SPLASH_HEIGHT.
check_splash_centred() {
    local what=$1 splash X Y WIDTH HEIGHT
    # The server's own account: on a busy machine the splash may be up for
    # a moment only.
    splash=$(wait_for_logged_window_where is_logged_splash "$WAIT" "$MARK") ||
        fail "$what: no splash window appeared on the X server"
    X=$(logged_field "$splash" x) Y=$(logged_field "$splash" y)
    WIDTH=$(logged_field "$splash" w) HEIGHT=$(logged_field "$splash" h)
    SPLASH_WIDTH=$WIDTH SPLASH_HEIGHT=$HEIGHT
    local dx=$((X + WIDTH / 2 - 512)) dy=$((Y + HEIGHT / 2 - 384))
    ((dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1)) ||
        fail "$what: the splash is not centred: ${WIDTH}x${HEIGHT} at $X,$Y"
}

# --- Qt's own options do nothing ----------------------------------------------

start "$korvane" -reverse -qwindowgeometry 200x100+0+0 -geometry 200x100+0+0 -style windows \
    -platform offscreen -name other --help
check_splash_centred "with Qt's options on the command line"
[ "${SPLASH_WIDTH}x$SPLASH_HEIGHT" = 498x289 ] ||
    fail "with Qt's options the splash is ${SPLASH_WIDTH}x${SPLASH_HEIGHT}, not 498x289"
ok "the splash is centred and of its own size whatever the command line says"

# Left to right, "File" is the first title at the left end of the menu bar;
# mirrored (-reverse) a click there would hit nothing.
tally=$(wait_for_window Korvane "$WAIT") || fail "no tally sheet came"
timeout "$WAIT" xdotool windowactivate --sync "$tally" >/dev/null 2>&1 || true
info=$(xwininfo -id "$tally")
tally_x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
tally_y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
tally_height=$(sed -n 's/^ *Height: *//p' <<<"$info")
menu=$((tally_height - 305)) # the client area is 305 pixels high
xdotool mousemove --window "$tally" 14 $((menu / 2)) click 1
popup=
deadline=$((SECONDS + WAIT))
while [ -z "$popup" ] && [ $SECONDS -le $deadline ]; do
    for id in $(xdotool search --onlyvisible --class korvane 2>/dev/null || true); do
        info=$(xwininfo -id "$id" 2>/dev/null) || continue
        [[ $info == *"Override Redirect State: yes"* ]] || continue
        popup_x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
        popup_y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
        if ((popup_y >= tally_y + menu - 2 && popup_y <= tally_y + menu + 2)); then
            popup=$id
        fi
    done
    sleep 0.05
done
[ -n "$popup" ] || fail "a click at the left end of the menu bar opened no menu: the menu bar is mirrored"
((popup_x >= tally_x - 2 && popup_x <= tally_x + 10)) ||
    fail "the menu opened at x $popup_x, not at the window's left edge $tally_x"
xdotool key Escape
ok "the menu bar reads left to right, File first"
stop

# --- The desktop's own settings still apply -----------------------------------

start env QT_SCALE_FACTOR=2 "$korvane"
check_splash_centred "at QT_SCALE_FACTOR=2"
[ "${SPLASH_WIDTH}x$SPLASH_HEIGHT" = 996x578 ] ||
    fail "at QT_SCALE_FACTOR=2 the splash is ${SPLASH_WIDTH}x${SPLASH_HEIGHT}, not 996x578"
ok "QT_SCALE_FACTOR=2 doubles the splash"
stop

# --- A Wayland session with X beside it ----------------------------------------

# Qt on its own would take its Wayland platform here, which cannot place
# windows (and finds no compositor under this name).
start env XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=korvane-test-no-compositor "$korvane"
check_splash_centred "on a Wayland session with DISPLAY set"
ok "on a Wayland session with DISPLAY set the splash is centred on X"
stop

# --- The X server goes away under the running program --------------------------

start "$korvane"
wait_for_logged_window_where is_logged_splash "$WAIT" "$MARK" >/dev/null || fail "no splash window appeared"
stop_x=${XSESSION_PIDS[0]}
kill "$stop_x"
status=0
timeout "$WAIT" tail --pid="$PROGRAM" -f /dev/null || fail "the program still runs after its X server went away"
wait "$PROGRAM" || status=$?
[ "$status" -eq 1 ] || fail "the program ended with status $status when its X server went away, not 1"
ok "losing the X server ends the program with status 1"
echo "PASS"
