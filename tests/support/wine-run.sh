#!/bin/bash
# Runs a Windows program under Wine, as CTest's emulator for the Windows
# build: in the Wine session of tests/support/with-wine.sh when the command
# runs inside one (KORVANE_WINE_SESSION), else in a session of its own.
#
#   wine-run.sh PROGRAM.exe [ARG...]
#
# Exit status: the program's.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

if [ -z "${KORVANE_WINE_SESSION:-}" ] || [ ! -f "$KORVANE_WINE_SESSION" ]; then
  exec "$here/with-wine.sh" -- "$here/wine-run.sh" "$@"
fi
# shellcheck source=/dev/null
source "$KORVANE_WINE_SESSION"
exec wine "$@"
