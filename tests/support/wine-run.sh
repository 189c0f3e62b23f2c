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
# Wine keeps Unix variables named QT_... from Windows programs unless they
# come as WINEQT_...: pass the tests' QT_SCALE_FACTOR and the like on.
while IFS='=' read -r name _; do
  export "WINE$name=${!name}"
done < <(env | grep -E '^QT_[A-Za-z0-9_]*=' || true)
# A Windows program without a console sends Qt's messages, QtTest's report
# among them, to the debugger; they are wanted on standard error here.
export WINEQT_FORCE_STDERR_LOGGING=1
exec wine "$@"
