#!/usr/bin/env bash
# Builds the Windows program and its tests (scripts/build-windows.sh) and
# runs every Windows test under Wine: the unit and widget tests as Windows
# programs on a private Wine desktop, the real korvane.exe driven end to end,
# and the downloads installed, started, upgraded and removed. Needs no
# display; everything it starts (Xvfb, openbox, Wine, cupsd) it stops again.
#
#   scripts/test-windows.sh [BUILD_DIR]      # default build-windows/
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$top/build-windows}

# shellcheck source=scripts/suites.sh
. "$top/scripts/suites.sh"

"$top/scripts/install-deps.sh" windows-test
suite_build windows "$build"
# One Wine desktop for the tests that need nothing else; a test against a
# print service of its own, or one that installs, starts a desktop of its own
# inside it.
suite_test windows "$build"
