#!/usr/bin/env bash
# Builds Qt for 64-bit Windows (MinGW-w64, static, Release) from Debian's own
# qt6-base source package, pinned in packaging/qt/qt6-base.sha256, with
# Debian's patches and the program's (packaging/qt/patches/), or reuses the
# build made before, and prints the folder it is installed in.
#
#   scripts/build-windows-qt.sh            # prints e.g. ~/.cache/korvane/qt-mingw-6.4.2+dfsg-10-1a2b3c4d5e6f
#
# The build takes about a quarter of an hour on two cores, so it is kept
# outside the clone, in KORVANE_QT_CACHE (default ~/.cache/korvane), under a
# key made of everything that went into it: the pinned source and the
# program's patches, this script (which holds the options), the toolchain
# file, the compiler and the host Qt whose moc, rcc and uic the build uses.
# Another source, option or compiler is another key. Working out the key
# needs no network, so a machine that has built this Qt reuses it offline.
#
# A build counts only once its install is complete: the stamp file is
# written last, and a folder without it is thrown away and built again. Two
# runs at once take turns on a lock, so the second one waits and reuses; the
# source is fetched under the lock too (scripts/qt-source.sh).
#
# Everything the script says goes to standard error; standard output holds
# only the folder.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
toolchain=$top/packaging/windows/mingw-w64-x86_64.cmake
cache=${KORVANE_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/korvane}
jobs=$(nproc)

say() { echo "build-windows-qt: $*" >&2; }

# What Qt is built with. Static, so that the program is one exe; modules and
# features the program does not use are left out, which shortens the build
# and shrinks the exe. Each line is an option for qtbase's CMake.
qt_options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=OFF
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DFEATURE_optimize_size=ON
  # Found from the program's folder, not from where it was installed.
  -DFEATURE_relocatable=ON
  # Debian's host Qt supplies moc, rcc and uic.
  -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DFEATURE_pkg_config=OFF
  # Modules the program does not use.
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
  # No 3D: the windows are drawn by the raster engine. dynamicgl must go
  # with OpenGL, or the windows platform plugin does not compile.
  -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_vulkan=OFF
  # Debian's source drops the tablet headers (wintab.h).
  -DFEATURE_tabletevent=OFF
  # Debian's patch would ask for a shared libzstd, which MinGW does not have.
  -DFEATURE_zstd=OFF
  # Fonts come from Windows (DirectWrite and GDI), not FreeType.
  -DFEATURE_freetype=OFF
  # Image formats, documents and print dialogs the program never uses: its
  # picture is an XPM, it prints without a dialog.
  -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF
  -DFEATURE_textodfwriter=OFF -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF
  -DFEATURE_printpreviewdialog=OFF -DFEATURE_printpreviewwidget=OFF
  # The copies of zlib, libpng, PCRE2, HarfBuzz and double-conversion that
  # ship with Qt's source, never whatever the MinGW root may hold.
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_doubleconversion=OFF
)

# shellcheck source=scripts/qt-source.sh
. "$top/scripts/qt-source.sh"
version=$(qt_source_version)

host_qt=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
if [ "${host_qt%%+*}" != "${version%%+*}" ]; then
  say "the host's Qt tools are $host_qt but the source is $version: moc and rcc must be the same Qt version"
  exit 1
fi

# Everything that goes into the build, and nothing of where or by whom it is
# built: the configure and the build run with a clean environment (below),
# so the builder's CFLAGS and the like do not reach it.
key=$( {
  qt_source_key_material
  cat "$0" "$toolchain"
  x86_64-w64-mingw32-g++-posix --version | head -n 1
  dpkg-query -W -f='${Package} ${Version}\n' g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev \
    binutils-mingw-w64-x86-64 qt6-base-dev-tools cmake ninja-build
} | sha256sum | cut -c1-12)
prefix=$cache/qt-mingw-$version-$key
stamp=$prefix/.korvane-complete

if [ -f "$stamp" ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache"
exec 9>"$prefix.lock"
if ! flock -n 9; then
  say "another run is building this Qt; waiting for it"
  flock 9
fi
if [ -f "$stamp" ]; then
  echo "$prefix"
  exit 0
fi

# What an interrupted or failed run left is not to be trusted.
rm -rf "$prefix" "$prefix.work"
work=$prefix.work
mkdir -p "$work"
started=$(date +%s)

source_files=$(qt_source_fetch "$cache")
say "unpacking qt6-base $version with Debian's patches and the program's"
qt_source_unpack "$source_files" "$work/src"

# The same Qt from the same source wherever it is built: the compiler writes
# neither the source nor the build folder into it, and the installed Qt finds
# itself (its plugins, its qt.conf) from the program's folder rather than from
# a path compiled in. The date is the source package's.
qt_paths=(-ffile-prefix-map="$work/src"=/qt6-base-$version -ffile-prefix-map="$work/build"=/qt6-base-build
          -ffile-prefix-map="$prefix"=/qt6-base-install)
clean_env=(env -i PATH=/usr/bin:/bin HOME="$work" LC_ALL=C.UTF-8 TZ=UTC
           SOURCE_DATE_EPOCH="$(dpkg-parsechangelog -l "$work/src/debian/changelog" -STimestamp)")

say "configuring Qt $version for Windows into $prefix"
"${clean_env[@]}" cmake -G Ninja -S "$work/src" -B "$work/build" \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DCMAKE_C_FLAGS="${qt_paths[*]}" -DCMAKE_CXX_FLAGS="${qt_paths[*]}" \
  "${qt_options[@]}" >"$work/configure.log" 2>&1 || {
  tail -n 40 "$work/configure.log" >&2
  say "configure failed; the whole log is $work/configure.log"
  exit 1
}

say "building (a quarter of an hour on two cores)"
if ! "${clean_env[@]}" cmake --build "$work/build" -j"$jobs" >"$work/build.log" 2>&1; then
  grep -E -B2 -A8 'error|FAILED' "$work/build.log" | head -n 60 >&2
  say "the build failed; the whole log is $work/build.log"
  exit 1
fi
"${clean_env[@]}" cmake --install "$work/build" >"$work/install.log" 2>&1

# The exact source this Qt was built from, kept beside it: the Windows
# downloads, which link it statically, ship it for Qt's licence.
qt_source_keep "$source_files" "$prefix/source"
{
  echo "qt6-base $version for x86_64-w64-mingw32, static, Release"
  echo "built in $(($(date +%s) - started)) s on $(date -u +%Y-%m-%d)"
  printf '%s\n' "${qt_options[@]}"
} >"$stamp"
rm -rf "$work"
say "Qt is ready in $prefix"
echo "$prefix"
