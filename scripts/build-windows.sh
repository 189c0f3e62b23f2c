#!/usr/bin/env bash
# Builds Korvane Dediri Pro for 64-bit Windows on Debian: korvane.exe, its
# tests and the downloads, cross-compiled with MinGW-w64 against a static Qt
# built from Debian's own source (scripts/build-windows-qt.sh, cached after
# the first run).
#
#   scripts/build-windows.sh [BUILD_DIR [CMAKE_OPTION...]]   # default build-windows/
#
# Installs what is missing with apt (through sudo when not root). The exe is
# BUILD_DIR/korvane.exe; the downloads (installer, portable zip, relink kit,
# Qt's source) are in BUILD_DIR/dist/. With KORVANE_SIGN_PKCS12 and
# KORVANE_SIGN_PASSWORD_FILE (or KORVANE_SIGN_PASSWORD) set, the program and
# the installer are signed (packaging/windows/make-downloads.sh).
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

# A build folder configured against another Qt (another cache key) keeps
# that Qt's package folders in its CMake cache and would go on linking it:
# its configuration starts afresh.
if [ -f "$build/CMakeCache.txt" ] && ! grep -qxF "Qt6_DIR:PATH=$qt/lib/cmake/Qt6" "$build/CMakeCache.txt"; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi

# Qt's toolchain file would load the compiler settings from the checkout
# that built Qt, which may be gone by now; this checkout's are the same.
"$qt/bin/qt-cmake" -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$top/packaging/windows/mingw-w64-x86_64.cmake" \
  -DKORVANE_ICON_TOOL="$host/data/korvane_icons" -DKORVANE_BENCHMARKS=OFF "$@"
cmake --build "$build" -j"$jobs"
cmake --build "$build" --target windows_dist
echo "korvane.exe: $build/korvane.exe"
