# Sourced by the end-to-end tests: a private X server with a window manager,
# so the real program runs as on a desktop. Everything started here is
# stopped again by process id when the test exits.

set -euo pipefail

XSESSION_PIDS=()
XSESSION_DISPLAY=
# A test may put the program's process id here: a failure then says when the
# program is gone, which explains most windows that never come.
XSESSION_PROGRAM=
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
    local picture gone=""
    if [ -n "$XSESSION_PROGRAM" ] && ! xsession_alive "$XSESSION_PROGRAM"; then
        gone=" [the program is no longer running]"
    fi
    picture=$(xsession_screenshot)
    echo "FAIL: $*$gone${picture:+ (the screen at that moment: $picture)}" >&2
    exit 1
}

# An exited child that was not waited for still answers kill -0; its state
# in /proc tells.
xsession_alive() {
    local stat
    { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
    stat=${stat##*) }
    [ -n "$stat" ] && [ "${stat:0:1}" != Z ]
}

# Saves a picture of the private screen and prints its path, so a failure
# seen only in a CI log can still be looked at. Never the desktop we were
# started from, and nothing without ImageMagick, which the tests do not need.
xsession_screenshot() {
    [ -n "${XSESSION_DISPLAY:-}" ] && [ "${DISPLAY:-}" = "$XSESSION_DISPLAY" ] || return 0
    command -v import >/dev/null || return 0
    local file
    file=$(mktemp --suffix=.png "${TMPDIR:-/tmp}/korvane-e2e-XXXXXX") || return 0
    if timeout 20 import -silent -window root "$file" >/dev/null 2>&1; then
        echo "$file"
    else
        rm -f "$file"
    fi
}

# Starts Xvfb on a display number nobody holds (other X servers may run on
# this machine), then openbox on it unless the second argument is "bare".
xsession_start() {
    local size=${1:-1024x768x24} manager=${2:-openbox}
    # -noreset: with no window manager, the server would otherwise reset
    # whenever its last client leaves, and refuse the next one meanwhile.
    Xvfb -displayfd 7 -screen 0 "$size" -nolisten tcp -noreset 7>"$XSESSION_DIR/display" 2>"$XSESSION_DIR/xvfb.log" &
    XSESSION_PIDS+=($!)
    local waited=0
    while [ ! -s "$XSESSION_DIR/display" ]; do
        sleep 0.05
        waited=$((waited + 1))
        [ $waited -lt 200 ] || fail "Xvfb did not start: $(cat "$XSESSION_DIR/xvfb.log")"
    done
    export DISPLAY=":$(head -n1 "$XSESSION_DIR/display")"
    XSESSION_DISPLAY=$DISPLAY
    # No session bus: without this every X client spawns a dbus-launch that
    # outlives it.
    export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
    export XDG_RUNTIME_DIR="$XSESSION_DIR"
    unset QT_QPA_PLATFORM
    xsession_start_window_log
    [ "$manager" = openbox ] || return 0
    openbox --sm-disable --config-file "$(dirname "${BASH_SOURCE[0]}")/../support/openbox-rc.xml" \
        >"$XSESSION_DIR/openbox.log" 2>&1 &
    XSESSION_PIDS+=($!)
    waited=0
    until wmctrl -m >/dev/null 2>&1; do
        sleep 0.05
        waited=$((waited + 1))
        [ $waited -lt 200 ] || fail "openbox did not start: $(cat "$XSESSION_DIR/openbox.log")"
    done
}

# Every window the server maps and unmaps, as it happens, in
# XSESSION_WINDOW_LOG (tests/support/windowlog.py): a window that is up for a
# moment only is there too, where a look now and then may miss it.
xsession_start_window_log() {
    XSESSION_WINDOW_LOG=$XSESSION_DIR/windows.log
    "$(dirname "${BASH_SOURCE[0]}")/../support/windowlog.py" >"$XSESSION_WINDOW_LOG" 2>"$XSESSION_DIR/windowlog.err" &
    XSESSION_PIDS+=($!)
    local waited=0
    until grep -q '^ready$' "$XSESSION_WINDOW_LOG" 2>/dev/null; do
        sleep 0.05
        waited=$((waited + 1))
        [ $waited -lt 600 ] || fail "the window log did not start: $(cat "$XSESSION_DIR/windowlog.err")"
    done
}

# The number of lines the window log has now: what comes later is news.
window_log_mark() {
    wc -l <"$XSESSION_WINDOW_LOG"
}

# Waits up to SECONDS for a window of the program, mapped after line MARK of
# the window log, that passes TEST (a shell function given the log's line)
# and prints that line's number and the line.
wait_for_logged_window_where() {
    local test=$1 seconds=$2 mark=$3 number line
    local deadline=$((SECONDS + seconds))
    while [ $SECONDS -le $deadline ]; do
        while IFS= read -r line; do
            number=${line%%:*}
            line=${line#*:}
            [[ $line == map$'\t'*$'\t'class=korvane$'\t'* ]] || continue
            if "$test" "$line"; then
                echo "$number:$line"
                return 0
            fi
        done < <(grep -n '' "$XSESSION_WINDOW_LOG" | tail -n +$((mark + 1)))
        if [ -n "$XSESSION_PROGRAM" ] && ! xsession_alive "$XSESSION_PROGRAM"; then
            return 1
        fi
        sleep 0.05
    done
    return 1
}

# A field of a window log line: logged_field LINE KEY.
logged_field() {
    local field
    while IFS= read -r field; do
        [[ $field == "$2="* ]] && { echo "${field#*=}"; return 0; }
    done < <(tr '\t' '\n' <<<"$1")
    return 1
}

is_logged_splash() {
    [[ $(logged_field "$1" type) == *SPLASH* ]]
}

# The line number at which the window with ID was unmapped, after line
# MARK; nothing while it is up.
logged_unmap_line() {
    grep -n -P "^unmap\tid=$1\$" "$XSESSION_WINDOW_LOG" | awk -F: -v m="$2" '$1 > m { print $1; exit }'
}

# The frame the window manager drew around the window with ID, as logged
# last: "left,right,top,bottom". The window manager may say so only after
# the window is mapped: this waits up to $WAIT (30) seconds for it to be said.
logged_frame() {
    local deadline=$((SECONDS + ${WAIT:-30})) frame
    while :; do
        frame=$(grep -P "^frame\tid=$1\t" "$XSESSION_WINDOW_LOG" | tail -n 1 | sed 's/.*extents=//')
        if [ -n "$frame" ] || [ $SECONDS -gt $deadline ]; then
            echo "$frame"
            return 0
        fi
        sleep 0.05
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
        # Nothing more will come from a program that has ended.
        if [ -n "$XSESSION_PROGRAM" ] && ! xsession_alive "$XSESSION_PROGRAM"; then
            return 1
        fi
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
