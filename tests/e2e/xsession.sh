# Sourced by the end-to-end tests: a private X server with a window manager,
# so the real program runs as on a desktop. Everything started here is
# stopped again by process id when the test exits.

set -euo pipefail

XSESSION_PIDS=()
XSESSION_DIR=$(mktemp -d)
chmod 700 "$XSESSION_DIR"

xsession_stop() {
    local pid
    for pid in "${XSESSION_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${XSESSION_PIDS[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$XSESSION_DIR"
}
trap xsession_stop EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Starts Xvfb on a display number nobody holds (other X servers may run on
# this machine), then openbox on it unless the second argument is "bare".
xsession_start() {
    local size=${1:-1024x768x24} manager=${2:-openbox}
    Xvfb -displayfd 7 -screen 0 "$size" -nolisten tcp 7>"$XSESSION_DIR/display" 2>"$XSESSION_DIR/xvfb.log" &
    XSESSION_PIDS+=($!)
    local waited=0
    while [ ! -s "$XSESSION_DIR/display" ]; do
        sleep 0.05
        waited=$((waited + 1))
        [ $waited -lt 200 ] || fail "Xvfb did not start: $(cat "$XSESSION_DIR/xvfb.log")"
    done
    export DISPLAY=":$(head -n1 "$XSESSION_DIR/display")"
    # No session bus: without this every X client spawns a dbus-launch that
    # outlives it.
    export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
    export XDG_RUNTIME_DIR="$XSESSION_DIR"
    unset QT_QPA_PLATFORM
    [ "$manager" = openbox ] || return 0
    openbox --sm-disable >"$XSESSION_DIR/openbox.log" 2>&1 &
    XSESSION_PIDS+=($!)
    waited=0
    until wmctrl -m >/dev/null 2>&1; do
        sleep 0.05
        waited=$((waited + 1))
        [ $waited -lt 200 ] || fail "openbox did not start: $(cat "$XSESSION_DIR/openbox.log")"
    done
}

# Waits up to SECONDS for a visible window of the program that passes TEST
# (a shell function given the window id) and prints its id.
wait_for_window_where() {
    local test=$1 seconds=$2 id
    local deadline=$((SECONDS + seconds))
    while [ $SECONDS -le $deadline ]; do
        for id in $(xdotool search --onlyvisible --class korvane 2>/dev/null || true); do
            if "$test" "$id"; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.05
    done
    return 1
}

is_splash() {
    xprop -id "$1" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_SPLASH
}

# A window of the program by its title.
wait_for_window() {
    WANTED_TITLE=$1
    wait_for_window_where has_wanted_title "$2"
}
has_wanted_title() {
    [ "$(xdotool getwindowname "$1" 2>/dev/null)" = "$WANTED_TITLE" ]
}

# The frame the window manager drew around a window: "left, right, top, bottom".
frame_extents() {
    xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p'
}
