#!/usr/bin/env bash
# The relink kit, used as its README.txt says: unpacked, configured with a
# static Qt's qt-cmake and the kit's own toolchain file, built. Linked with
# the Qt the program was built against, it must give back the build's
# korvane.exe byte for byte: the kit holds all of the program's own code and
# links it as the build does, so a user's changed Qt gives the same program
# with that Qt. Its recipe for Qt takes Qt's source from the qt-source
# folder published beside it, checked against the pinned sums, with no
# network (apt-get is made to fail), and it is the recipe of the very Qt the
# program was built with: the kit's scripts work out the same cache key.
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

echo "== the kit's recipe takes Qt's source from the folder published beside it, offline"
published=$(dirname "$kit_zip")/qt-source
[ -d "$published" ] || fail "no qt-source folder beside the kit"
mkdir "$work/no-network"
printf '#!/bin/sh\necho "apt-get $*: the kit asked for the network" >&2\nexit 1\n' >"$work/no-network/apt-get"
chmod +x "$work/no-network/apt-get"
fetched=$(
  top=$kit
  say() { echo "$*" >&2; }
  # shellcheck source=scripts/qt-source.sh
  . "$kit/scripts/qt-source.sh"
  PATH="$work/no-network:$PATH" KORVANE_QT_SOURCE=$published qt_source_fetch "$work/fresh-cache"
) || fail "the kit's scripts did not take Qt's source from $published"
for file in "$published"/qt6-base_*; do
  cmp -s "$file" "$fetched/${file##*/}" || fail "the kit fetched ${file##*/} other than the published one"
done
# The program's own changes to Qt, published beside Debian's files, are the
# ones the kit's recipe applies.
for file in "$published"/*.patch; do
  [ -e "$file" ] || continue
  cmp -s "$file" "$kit/packaging/qt/patches/${file##*/}" || fail "the kit applies ${file##*/} other than the published one"
done

echo "== the kit's recipe is that of the Qt the program was built with"
# A cache that holds only the build's Qt, under its own name: the kit's
# script must find it there rather than start building another one (which
# fails at once, without a source).
mkdir "$work/cache"
ln -s "$qt" "$work/cache/${qt##*/}"
kit_qt=$(PATH="$work/no-network:$PATH" KORVANE_QT_CACHE=$work/cache KORVANE_QT_SOURCE=$work/none \
  "$kit/scripts/build-windows-qt.sh" 2>"$work/kit-qt.log") || true
[ "$kit_qt" = "$work/cache/${qt##*/}" ] ||
  { cat "$work/kit-qt.log" >&2; fail "the kit's build-windows-qt.sh does not know the Qt the program was built with"; }

echo "== relinked with that Qt"
cd "$kit"
"$qt/bin/qt-cmake" -S . -B build -G Ninja \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/packaging/windows/mingw-w64-x86_64.cmake" >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log" >&2; fail "the kit did not configure"; }
cmake --build build >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; fail "the kit did not link"; }
[ -f build/korvane.exe ] || fail "the kit made no build/korvane.exe"
cmp build/korvane.exe "$built" || fail "the relinked korvane.exe is not the build's"
echo "relinked: $(stat -c %s build/korvane.exe) bytes, the same as the build's"
echo "PASS"
