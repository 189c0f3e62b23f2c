#!/usr/bin/env bash
# The relink kit, used as its README.txt says: unpacked, configured with a
# static Qt's qt-cmake and the kit's own toolchain file, built. Linked with
# the Qt the program was built against, it must give back the build's
# korvane.exe byte for byte: the kit holds all of the program's own code and
# links it as the build does, so a user's changed Qt gives the same program
# with that Qt.
#
# usage: relink.sh KIT.zip QT_PREFIX BUILT_korvane.exe
set -euo pipefail
kit_zip=$1 qt=$2 built=$3
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
[ -f "$kit_zip" ] || fail "no relink kit: build it with scripts/build-windows.sh (target windows_dist)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Somewhere else than the build, with a space in the path.
mkdir "$work/relink here"
unzip -q "$kit_zip" -d "$work/relink here"
kit=$(find "$work/relink here" -mindepth 1 -maxdepth 1 -type d)
if [ ! -f "$kit/README.txt" ] || [ ! -f "$kit/CMakeLists.txt" ]; then
  fail "the kit has no README.txt or CMakeLists.txt"
fi
cd "$kit"
"$qt/bin/qt-cmake" -S . -B build -G Ninja \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/packaging/windows/mingw-w64-x86_64.cmake" >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log" >&2; fail "the kit did not configure"; }
cmake --build build >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; fail "the kit did not link"; }
[ -f build/korvane.exe ] || fail "the kit made no build/korvane.exe"
cmp build/korvane.exe "$built" || fail "the relinked korvane.exe is not the build's"
echo "relinked: $(stat -c %s build/korvane.exe) bytes, the same as the build's"
echo "PASS"
