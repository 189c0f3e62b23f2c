#!/usr/bin/env bash
# The Debian package as a user gets it: made by cpack from a build, its
# dependencies named (the font packages and libcups, which the binary's own
# libraries cannot show, next to Qt's), installed into this machine with
# apt-get, and the installed program started from its desktop entry on a
# private X server until its tally sheet comes up and closes cleanly. The
# package, and whatever apt-get brought in with it, is removed again at the
# end, also when a check fails.
#
# It changes the machine, so scripts/test.sh runs it as a step of its own
# rather than ctest. It needs root or passwordless sudo, and skips without.
#
# usage: tests/install/deb.sh [BUILD_DIR]   (default: build/)

set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)

if [ "$(id -u)" -eq 0 ]; then
    as_root() { "$@"; }
elif sudo -n true 2>/dev/null; then
    as_root() { sudo -n "$@"; }
else
    echo "SKIP: installing the package needs root or passwordless sudo"
    exit 0
fi
# Another apt-get or an automatic upgrade may hold the lock for a while.
apt() { as_root env DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=300 "$@" </dev/null; }

if [ "$(dpkg-query -W -f='${db:Status-Status}' korvane 2>/dev/null)" = installed ]; then
    echo "SKIP: korvane is installed on this machine already; this test would replace and remove it"
    exit 0
fi

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# apt-get reads the package as its unprivileged download user, so the folder
# must be open to it.
work=$(mktemp -d)
chmod 755 "$work"

# What installing put on the machine: korvane and the packages apt-get
# brought in for it, which no one else asked for.
installing=()
cleanup() {
    local status=$?
    if [ ${#installing[@]} -gt 0 ]; then
        echo "== removing again: ${installing[*]}"
        apt purge "${installing[@]}" >"$work/remove.log" 2>&1 || {
            cat "$work/remove.log" >&2
            echo "FAIL: could not remove ${installing[*]}; remove them by hand" >&2
            status=1
        }
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

echo "== making the package from $build"
cmake --build "$build" >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; fail "the build failed"; }
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work") >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
# dpkg-shlibdeps missing or failing is only a warning to cpack.
! grep -i 'warning' "$work/cpack.log" || fail "cpack warned"
debs=("$work"/korvane_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single korvane_*.deb: $(ls "$work")"
deb=${debs[0]}
echo "${deb##*/}"
dpkg-deb -f "$deb"

# "a (>= 1), b | c" -> one package name a line
names() { tr ',|' '\n' | sed 's/(.*)//; s/:.*//; s/ //g' | sed '/^$/d'; }
depends=$(dpkg-deb -f "$deb" Depends | names)
recommends=$(dpkg-deb -f "$deb" Recommends | names)
# The program's libraries and plugins: Qt's xcb platform plugin opens the
# windows, its CUPS plugin prints; both come in Qt's library packages.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
needed=(libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6)
for plugin in platforms/libqxcb.so printsupport/libcupsprintersupport.so; do
    owner=$(dpkg -S "/usr/lib/$multiarch/qt6/plugins/$plugin" | sed 's/:.*//') ||
        fail "no package here ships Qt's $plugin"
    needed+=("$owner")
done
# Loaded with dlopen, and the faces the windows are drawn in.
needed+=(libcups2 fonts-liberation2 fonts-comic-neue fonts-crosextra-carlito fonts-roboto-slab)
for package in "${needed[@]}"; do
    grep -qx "$package" <<<"$depends" || fail "Depends lacks $package"
done
grep -qx cups <<<"$recommends" || fail "Recommends lacks cups"

echo "== installing it"
# "Inst NAME (VERSION ...)" is a package new to the machine; an upgrade
# shows the old version in brackets first and stays.
plan=$(cd "$work" && apt install --simulate "./${deb##*/}" 2>&1) || { echo "$plan" >&2; fail "apt-get cannot install it"; }
mapfile -t installing < <(sed -n 's/^Inst \([^ ]*\) (.*/\1/p' <<<"$plan")
printf '%s\n' "${installing[@]}" | grep -qx korvane || { echo "$plan" >&2; fail "apt-get would not install korvane"; }
(cd "$work" && apt install "./${deb##*/}") >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "apt-get install failed"; }
[ "$(dpkg-query -W -f='${db:Status-Status}' korvane)" = installed ] || fail "korvane is not installed"

id=$(basename "$(ls "$top"/data/*.desktop)" .desktop)
files=$(dpkg -L korvane)
for file in /usr/bin/korvane "/usr/share/applications/$id.desktop" "/usr/share/metainfo/$id.metainfo.xml" \
    /usr/share/icons/hicolor/{32x32,64x64,128x128,256x256}/apps/"$id".png; do
    grep -qx "$file" <<<"$files" || fail "dpkg -L korvane does not list $file"
    [ -f "$file" ] || fail "$file is not there"
done
[ -x /usr/bin/korvane ] || fail "/usr/bin/korvane is not executable"

echo "== starting the installed program from its desktop entry"
desktop="/usr/share/applications/$id.desktop"
launch=$(sed -n 's/^Exec=//p' "$desktop")
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
(
    source "$top/tests/e2e/xsession.sh"
    xsession_start 1024x768x24
    cd /
    # Exec= as a desktop runs it, found on the system's PATH.
    # shellcheck disable=SC2086 # Exec= is a command line
    env PATH=/usr/bin:/bin $launch &
    program=$!
    XSESSION_PIDS+=("$program")
    tally=$(wait_for_window Korvane 30) || fail "no window Korvane appeared"
    echo "tally sheet up"
    # StartupWMClass is how a desktop ties the window to its entry and icon.
    xprop -id "$tally" WM_CLASS | grep -q "\"$wm_class\"" ||
        fail "the window's $(xprop -id "$tally" WM_CLASS) does not match StartupWMClass=$wm_class"
    wmctrl -c Korvane
    timeout 60 tail --pid="$program" -f /dev/null || fail "the program is still running after its window closed"
    status=0
    wait "$program" || status=$?
    [ "$status" -eq 0 ] || fail "the program exited with status $status"
    echo "closed, exit status 0"
)
echo "PASS"
