#!/usr/bin/env bash
# Runs a Windows test program as on a Windows desktop in dark mode ("Choose
# your app mode: Dark"), in a Wine desktop of its own so that no other test
# sees the setting. Run inside tests/support/with-printer.sh when the program
# prints.
#
#   dark-mode-windows.sh TEST_PROGRAM.exe [ARG...]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
support=$here

if [ "${KORVANE_DARK_MODE_SET:-}" != 1 ]; then
  exec "$support/with-wine.sh" -- env KORVANE_DARK_MODE_SET=1 "$0" "$@"
fi
# shellcheck source=/dev/null
source "$KORVANE_WINE_SESSION"
wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize' \
  /v AppsUseLightTheme /t REG_DWORD /d 0 /f >/dev/null
# The test checks that the scheme came through as dark before relying on it.
export KORVANE_EXPECT_DARK_SCREEN=1
exec "$support/wine-run.sh" "$@"
