#!/usr/bin/env bash
# Runs a test program as on a desktop that prefers dark windows: a private X
# server with a window manager, and the GTK platform theme reading a GTK
# configuration of this run's own that asks for the dark variant. Run inside
# tests/support/with-printer.sh when the program prints.
#
#   dark-desktop.sh TEST_PROGRAM [ARG...]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../e2e/xsession.sh"

xsession_start 1280x900x24
export XDG_CONFIG_HOME=$XSESSION_DIR/config
mkdir -p "$XDG_CONFIG_HOME/gtk-3.0"
cat >"$XDG_CONFIG_HOME/gtk-3.0/settings.ini" <<'INI'
[Settings]
gtk-application-prefer-dark-theme=1
INI
export QT_QPA_PLATFORMTHEME=gtk3
# The test checks that the scheme came through as dark before relying on it.
export KORVANE_EXPECT_DARK_SCREEN=1
"$@"
