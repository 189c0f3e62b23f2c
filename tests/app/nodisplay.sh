#!/usr/bin/env bash
# Started where there is no display to use (none named, or one named that
# does not answer), the program says so in one line, with how to run it
# without a screen, and exits with status 1: no Qt abort, no core dump.
set -uo pipefail
ulimit -c 0 # an abort is a failure here, not a core file to keep
korvane=$1
failures=0

# A display number nobody holds: no socket and no lock for it. Xvfb
# -displayfd hands out the low numbers first.
nowhere=
for n in $(seq 1987 2087); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
        nowhere=:$n
        break
    fi
done
[ -n "$nowhere" ] || { echo "FAIL: no free display number"; exit 1; }

# A desktop session always has its runtime folder; without one the Wayland
# library itself complains on stderr before the program is asked anything.
runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT

# case name | environment | words the line must hold, in order (a glob)
check() {
    local name=$1 words=$2 output status
    shift 2
    output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
        DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent XDG_RUNTIME_DIR="$runtime" "$@" "$korvane" 2>&1)
    status=$?
    # shellcheck disable=SC2053 # $words below is a pattern
    if [ "$status" -ne 1 ]; then
        echo "FAIL ($name): exit status $status, output: $output"
    elif [ "$(printf '%s\n' "$output" | wc -l)" -ne 1 ]; then
        echo "FAIL ($name): more than one line: $output"
    elif [[ $output != $words ]]; then # $words is a pattern, unquoted on purpose
        echo "FAIL ($name): unexpected message: $output"
    else
        echo "PASS ($name): $output"
        return 0
    fi
    failures=$((failures + 1))
}

check "no display named" "*no display*xvfb-run -a korvane*"
check "X display that does not answer" "*cannot open the display $nowhere*xvfb-run -a korvane*" \
    DISPLAY="$nowhere"
check "X display that does not answer, on a Wayland session" \
    "*cannot open the display $nowhere*xvfb-run -a korvane*" \
    DISPLAY="$nowhere" XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=korvane-test-nowhere
check "Wayland display that does not answer" \
    "*cannot open the Wayland display korvane-test-nowhere*xvfb-run -a korvane*" \
    XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=korvane-test-nowhere
check "Wayland chosen by the user, no compositor" \
    "*cannot open the Wayland display korvane-test-nowhere*xvfb-run -a korvane*" \
    QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=korvane-test-nowhere DISPLAY="$nowhere"
check "X chosen by the user, no DISPLAY" "*no display*xvfb-run -a korvane*" \
    QT_QPA_PLATFORM=xcb WAYLAND_DISPLAY=korvane-test-nowhere
[ "$failures" -eq 0 ]
