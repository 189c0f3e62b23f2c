#!/usr/bin/env bash
# Builds Korvane Dediri Pro for 64-bit Windows on Debian: korvane.exe and
# its tests, cross-compiled with MinGW-w64 against a static Qt built from
# Debian's own source (scripts/build-windows-qt.sh, cached after the first
# run).
#
#   scripts/build-windows.sh [BUILD_DIR]     # default build-windows/
#
# Installs what is missing with apt (through sudo when not root). The exe is
# BUILD_DIR/app/korvane.exe.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$top/build-windows}
(($# == 0)) || shift
mkdir -p "$build"
build=$(cd "$build" && pwd)
jobs=$(nproc)

"$top/scripts/install-deps.sh" windows

qt=$("$top/scripts/build-windows-qt.sh")

# The icon tool runs during the build, so it is built for this machine.
host=$build/host-tools
cmake -S "$top" -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DKORVANE_BENCHMARKS=OFF >/dev/null
cmake --build "$host" --target korvane_icons >/dev/null

"$qt/bin/qt-cmake" -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DKORVANE_ICON_TOOL="$host/data/korvane_icons" -DKORVANE_BENCHMARKS=OFF "$@"
cmake --build "$build" -j"$jobs"
echo "korvane.exe: $build/korvane.exe"
