#!/bin/bash
# Runs a command as under a desktop whose Qt platform theme sets a font of its
# own, the way users' desktops do: the theme's configuration is written into
# a throw-away XDG_CONFIG_HOME, so nothing of the machine's or the user's own
# set-up is read or touched.
#
#   with-theme.sh THEME -- COMMAND [ARG...]
#
#   qt6ct         qt6ct (package qt6ct) with a serif 12 pt general font and
#                 its dark "darker" colour scheme
#   qt6ct-nofont  qt6ct with a colour scheme but no font: it still replaces
#                 the application font, with Qt's generic sans 9 pt
#   gtk3          Qt's GTK 3 theme (package qt6-gtk-platformtheme) with
#                 gtk-font-name "DejaVu Sans 11" and a dark preference; GTK
#                 needs an X display even when Qt draws offscreen, so a
#                 private Xvfb is started for it
#
# COMMAND gets QT_QPA_PLATFORMTHEME and XDG_CONFIG_HOME, and, so that a test
# can prove the theme really took hold (uitest::PrepareApplication does):
#   KORVANE_TEST_THEME           the theme's name as above
#   KORVANE_TEST_THEME_FONT      the family the theme gives as the system font
#                                ("*": any, the theme's own choice)
#   KORVANE_TEST_THEME_APP_FONT  1 when the theme also sets the application
#                                font once the event loop runs
#
# Exit status: COMMAND's; 69 when the theme could not be set up; 64 on bad
# usage.

set -euo pipefail

readonly SETUP_FAILED=69
me=${0##*/}

usage() {
    echo "usage: $me qt6ct|qt6ct-nofont|gtk3 -- COMMAND [ARG...]" >&2
    exit 64
}

[ $# -ge 3 ] && [ "$2" = -- ] || usage
theme=$1
shift 2

dir=$(mktemp -d)
chmod 700 "$dir"
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$dir"
}
trap cleanup EXIT

export XDG_CONFIG_HOME="$dir/config"
export XDG_RUNTIME_DIR="$dir/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export KORVANE_TEST_THEME=$theme
# No session bus: a theme that looks for one would otherwise spawn a
# dbus-launch that outlives the test.
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
export KORVANE_TEST_THEME_APP_FONT=0

# qt6ct keeps a font as QFont::toString() in quotes (the commas would
# otherwise make it a list); these are Qt 6's sixteen fields.
qt6ct_config() {
    mkdir -p "$XDG_CONFIG_HOME/qt6ct"
    {
        echo "[Appearance]"
        echo "color_scheme_path=/usr/share/qt6ct/colors/darker.conf"
        echo "custom_palette=true"
        echo "style=Fusion"
        if [ -n "$1" ]; then
            echo
            echo "[Fonts]"
            echo "fixed=\"DejaVu Sans Mono,12,-1,5,400,0,0,0,0,0,0,0,0,0,0,1\""
            echo "general=\"$1,12,-1,5,400,0,0,0,0,0,0,0,0,0,0,1\""
        fi
    } >"$XDG_CONFIG_HOME/qt6ct/qt6ct.conf"
    export QT_QPA_PLATFORMTHEME=qt6ct
    export KORVANE_TEST_THEME_APP_FONT=1
}

case $theme in
    qt6ct)
        qt6ct_config "DejaVu Serif"
        export KORVANE_TEST_THEME_FONT="DejaVu Serif"
        ;;
    qt6ct-nofont)
        qt6ct_config ""
        # Whatever Qt's generic font resolves to here.
        export KORVANE_TEST_THEME_FONT="*"
        ;;
    gtk3)
        mkdir -p "$XDG_CONFIG_HOME/gtk-3.0"
        printf '[Settings]\ngtk-font-name=DejaVu Sans 11\ngtk-application-prefer-dark-theme=1\n' \
            >"$XDG_CONFIG_HOME/gtk-3.0/settings.ini"
        export QT_QPA_PLATFORMTHEME=gtk3
        export KORVANE_TEST_THEME_FONT="DejaVu Sans"
        # Xvfb picks a display number nobody holds and writes it to fd 7.
        Xvfb -displayfd 7 -screen 0 1024x768x24 -nolisten tcp 7>"$dir/display" 2>"$dir/xvfb.log" &
        pids+=($!)
        waited=0
        while [ ! -s "$dir/display" ]; do
            sleep 0.05
            waited=$((waited + 1))
            if [ $waited -ge 200 ]; then
                echo "$me: Xvfb did not start: $(cat "$dir/xvfb.log")" >&2
                exit $SETUP_FAILED
            fi
        done
        export DISPLAY=":$(head -n1 "$dir/display")"
        ;;
    *)
        usage
        ;;
esac

status=0
"$@" || status=$?
exit $status
