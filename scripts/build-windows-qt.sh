#!/usr/bin/env bash
# Builds Qt for 64-bit Windows (MinGW-w64, static, Release) from Debian's own
# qt6-base source package with Debian's patches, or reuses the build made
# before, and prints the folder it is installed in.
#
#   scripts/build-windows-qt.sh            # prints e.g. ~/.cache/korvane/qt-mingw-6.4.2+dfsg-10-1a2b3c4d5e6f
#
# The build takes about a quarter of an hour on two cores, so it is kept
# outside the clone, in KORVANE_QT_CACHE (default ~/.cache/korvane), under a
# key made of everything that went into it: the source package (its .dsc,
# which pins both tarballs and so the patches), this script (which holds the
# options), the toolchain file, the compiler and the host Qt whose moc, rcc
# and uic the build uses. Another source, option or compiler is another key.
#
# A build counts only once its install is complete: the stamp file is
# written last, and a folder without it is thrown away and built again. Two
# runs at once take turns on a lock, so the second one waits and reuses.
#
# Qt's source comes the way Debian's own builds get it: `apt-get source`,
# with a deb-src list made from the machine's own apt sources in a private
# folder, so the system's apt set-up stays untouched.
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

apt_dir=$cache/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
# deb-src entries for the suites and mirrors the machine already uses.
src_list=$apt_dir/deb-src.sources
{
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources
  fi
  if [ -f /etc/apt/sources.list ]; then
    echo
    sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list
  fi
} >"$src_list.new"
mv "$src_list.new" "$src_list"
apt_opts=(-o "Dir::Etc::SourceList=$src_list" -o Dir::Etc::SourceParts=/dev/null
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
          -o Debug::NoLocking=1 -q)

say "looking up qt6-base's source package"
apt-get "${apt_opts[@]}" update >&2
# The .dsc line: its address, name, size and checksum pin the whole source.
uris=$(apt-get "${apt_opts[@]}" source --print-uris qt6-base)
dsc_line=$(grep -E "^'[^']+\.dsc' " <<<"$uris" | head -n 1)
[ -n "$dsc_line" ] || { say "apt-get source finds no qt6-base .dsc"; exit 1; }
dsc_name=$(awk '{print $2}' <<<"$dsc_line")
version=${dsc_name#qt6-base_}
version=${version%.dsc}

host_qt=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
if [ "${host_qt%%+*}" != "${version%%+*}" ]; then
  say "the host's Qt tools are $host_qt but the source is $version: moc and rcc must be the same Qt version"
  exit 1
fi

key=$( {
  awk '{print $2, $3, $4}' <<<"$dsc_line"
  cat "$0" "$toolchain"
  x86_64-w64-mingw32-g++-posix --version | head -n 1
  dpkg-query -W -f='${Package} ${Version}\n' g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev \
    binutils-mingw-w64-x86-64 qt6-base-dev-tools cmake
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

say "fetching and unpacking $dsc_name with Debian's patches"
(cd "$work" && apt-get "${apt_opts[@]}" source --download-only qt6-base >&2)
dpkg-source -x "$work/$dsc_name" "$work/src" >&2

say "configuring Qt $version for Windows into $prefix"
cmake -G Ninja -S "$work/src" -B "$work/build" \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  "${qt_options[@]}" >"$work/configure.log" 2>&1 || {
  tail -n 40 "$work/configure.log" >&2
  say "configure failed; the whole log is $work/configure.log"
  exit 1
}

say "building (a quarter of an hour on two cores)"
if ! cmake --build "$work/build" -j"$jobs" >"$work/build.log" 2>&1; then
  grep -E -B2 -A8 'error|FAILED' "$work/build.log" | head -n 60 >&2
  say "the build failed; the whole log is $work/build.log"
  exit 1
fi
cmake --install "$work/build" >"$work/install.log" 2>&1

# The exact source this Qt was built from, kept beside it: the Windows
# downloads, which link it statically, ship it for Qt's licence.
mkdir -p "$prefix/source"
find "$work" -maxdepth 1 -type f -name 'qt6-base_*' -exec mv -t "$prefix/source" {} +
{
  echo "qt6-base $version for x86_64-w64-mingw32, static, Release"
  echo "built in $(($(date +%s) - started)) s on $(date -u +%Y-%m-%d)"
  printf '%s\n' "${qt_options[@]}"
} >"$stamp"
rm -rf "$work"
say "Qt is ready in $prefix"
echo "$prefix"
