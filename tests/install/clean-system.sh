#!/usr/bin/env bash
# The Debian package on a machine that has nothing of the build: a minimal
# Debian 12 root made by mmdebstrap from the archive this machine's apt uses,
# where `apt-get install ./korvane_*.deb` alone must bring everything the
# program needs (Qt's X11 platform plugin, the fonts, libcups), from its
# Depends alone: the packages it only recommends are left out. In it:
#
# - the package's files all lie under /usr, and installing writes nothing
#   into a user's home or root's;
# - the faces the windows ask for resolve there (fc-match, run against the
#   root's own fontconfig set-up);
# - the installed program, started as a user would from its desktop entry,
#   brings up its tally sheet on an X server, closes with it and ends with
#   status 0;
# - purging the package, with what apt-get brought in for it, leaves none of
#   its files and nothing else behind.
#
# The X server, the window manager and the tools that look at the windows run
# on this machine, not in the root: the program reaches them through the X
# socket, so the root holds only the package and what its Depends bring.
#
# The root, without the package, is kept in BUILD_DIR/clean-system/ and made
# again after a week or when the apt sources change. Every command in the root
# runs in mount and process namespaces of its own, so its mounts and
# processes end with it.
#
# Needs root (mmdebstrap, chroot, mounts) and the archive; skips, saying why,
# without either.
#
# usage: tests/install/clean-system.sh [BUILD_DIR]   (default: build/)

set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
suite=bookworm
started=$SECONDS

skip() {
    echo "SKIP: $*"
    exit 0
}
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
step() { echo "== [$((SECONDS - started)) s] $*"; }

[ "$(id -u)" -eq 0 ] || skip "a clean root needs root (mmdebstrap, chroot, mounts); run as root"
for tool in mmdebstrap unshare chroot Xvfb openbox xdotool wmctrl xprop fc-match; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps.sh test brings it)"
done

# The machine's own apt sources, so the root comes from the same archive.
sources=()
[ -s /etc/apt/sources.list ] && grep -q '^[[:space:]]*deb' /etc/apt/sources.list && sources+=(/etc/apt/sources.list)
for file in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -s "$file" ] && sources+=("$file")
done
[ ${#sources[@]} -gt 0 ] || skip "this machine has no apt sources to make a root from"

# Whether the archive answers, before anything long starts: the first
# archive of the sources, asked for the release's index as apt would.
uri=$(sed -n 's/^URIs:[[:space:]]*\([^[:space:]]*\).*/\1/p; s/^deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]*\).*/\2/p' \
    "${sources[@]}" | head -n1)
[ -n "$uri" ] || skip "found no archive in ${sources[*]}"

cache="$build/clean-system"
mkdir -p "$cache"
run=$(mktemp -d "$cache/run.XXXXXX")
root="$run/root"
# unshare ignores SIGTERM while it waits, and the first process in the root
# ignores what it has no handler for: only SIGKILL to unshare ends them, and
# its --kill-child takes everything in the root with it.
root_pid=
cleanup() {
    local status=$?
    if [ -n "$root_pid" ]; then
        kill -KILL "$root_pid" 2>/dev/null || true
        wait "$root_pid" 2>/dev/null || true
    fi
    # The root's mounts live only in the namespaces that just ended, so
    # nothing here reaches into this machine's /dev or /proc.
    rm -rf --one-file-system "$run"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if ! probe=$(timeout 60 /usr/lib/apt/apt-helper download-file "${uri%/}/dists/$suite/InRelease" "$run/InRelease" 2>&1); then
    skip "the archive $uri does not answer, so no clean root can be made: $(grep -m1 "^E: " <<<"$probe" || tail -n1 <<<"$probe")"
fi

# The root without the package: Debian's essential packages and apt.
key=$( (printf '%s\n' "$suite" apt; cat "${sources[@]}") | sha256sum | cut -c1-16)
base="$cache/$suite-apt-$key.tar"
if [ -f "$base" ] && [ -z "$(find "$base" -mtime +7)" ]; then
    step "using the clean root made $(date -u -r "$base" '+%F %H:%M') UTC ($base)"
else
    step "making a clean Debian root with mmdebstrap ($suite, variant apt, from ${sources[*]})"
    rm -f "$cache/$suite"-apt-*.tar
    timeout 900 mmdebstrap --variant=apt --format=tar --quiet "$suite" "$base.partial" "${sources[@]}" >"$run/mmdebstrap.log" 2>&1 ||
        { cat "$run/mmdebstrap.log" >&2; rm -f "$base.partial"; fail "mmdebstrap failed"; }
    mv "$base.partial" "$base"
fi
mkdir "$root"
# The device nodes come from this machine's /dev, mounted over the root's.
tar -xf "$base" -C "$root" --numeric-owner --exclude='./dev/*'
cp /etc/resolv.conf "$root/etc/resolv.conf"

# root_command [--user] COMMAND...: sets ROOT_COMMAND to run COMMAND in the
# root, with /proc, /dev and the X socket folder mounted in namespaces that
# end with it; killing that process kills everything in the root.
ROOT_COMMAND=()
root_command() {
    local as_user=()
    if [ "${1:-}" = --user ]; then
        as_user=(--userspec=1000:1000)
        shift
    fi
    ROOT_COMMAND=(unshare --mount --pid --fork --kill-child --mount-proc="$root/proc"
        env ROOT="$root" sh -c '
            mount --rbind /dev "$ROOT/dev"
            if [ -d /tmp/.X11-unix ]; then
                mkdir -p "$ROOT/tmp/.X11-unix"
                mount --bind /tmp/.X11-unix "$ROOT/tmp/.X11-unix"
            fi
            exec chroot "$@"' sh "${as_user[@]}" "$root" "$@")
}
# In the background and waited for, so that a signal to this script is
# handled at once rather than after the command in the root.
in_root() {
    local status=0
    root_command "$@"
    "${ROOT_COMMAND[@]}" &
    root_pid=$!
    wait "$root_pid" || status=$?
    root_pid=
    return "$status"
}
apt_root() {
    in_root env DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8 apt-get -y -q "$@" </dev/null
}

# A desktop's user, whose home installing must not touch.
echo 'tester:x:1000:1000:Tester,,,:/home/tester:/bin/bash' >>"$root/etc/passwd"
echo 'tester:x:1000:' >>"$root/etc/group"
mkdir -p "$root/home/tester"
echo 'export LANG=C.UTF-8' >"$root/home/tester/.profile"
chown -R 1000:1000 "$root/home/tester"

step "making the package from $build"
cmake --build "$build" >"$run/build.log" 2>&1 || { cat "$run/build.log" >&2; fail "the build failed"; }
(cd "$run" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$run/cpack") >"$run/cpack.log" 2>&1 ||
    { cat "$run/cpack.log" >&2; fail "cpack failed"; }
debs=("$run"/cpack/korvane_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single korvane_*.deb"
deb=${debs[0]##*/}
# Where a user would have downloaded it; apt-get reads it as its own user.
mkdir -p "$root/home/tester/Downloads"
cp "${debs[0]}" "$root/home/tester/Downloads/"
chown -R 1000:1000 "$root/home/tester/Downloads"
chmod 755 "$root/home/tester" "$root/home/tester/Downloads"

# What a path list of the root leaves out: mount points, scratch space, and
# apt's and dpkg's own books, which installing and removing must change.
snapshot() {
    (cd "$root" && find . -xdev \
        \( -path ./proc -o -path ./dev -o -path ./sys -o -path ./run -o -path ./tmp -o -path ./var/tmp \
        -o -path ./var/log -o -path ./var/cache/apt -o -path ./var/lib/apt -o -path ./var/lib/dpkg \
        -o -path ./var/cache/debconf -o -path ./var/cache/ldconfig -o -path ./home/tester/Downloads \) -prune \
        -o -printf '%y %p\n' | sort)
}
homes() {
    (cd "$root" && find ./root ./home -path ./home/tester/Downloads -prune -o -printf '%y %m %s %T@ %p\n' | sort)
}

step "apt-get update in the root"
apt_root update >"$run/update.log" 2>&1 || { cat "$run/update.log" >&2; fail "apt-get update failed in the root"; }
before=$(snapshot)
homes_before=$(homes)

step "apt-get install --no-install-recommends ./$deb in the root"
# Without the packages it only recommends: libqt6gui6 recommends the one with
# Qt's X11 platform plugin, so with them a missing Depends would go unseen.
in_root sh -c "cd /home/tester/Downloads && DEBIAN_FRONTEND=noninteractive apt-get -y -q --no-install-recommends install ./$deb" \
    </dev/null >"$run/install.log" 2>&1 || { cat "$run/install.log" >&2; fail "apt-get install ./$deb failed in the clean root"; }
echo "apt-get installed: $(sed -n 's/^Setting up \([^ ]*\) .*/\1/p' "$run/install.log" | wc -l) packages"
[ "$(in_root dpkg-query -W -f='${db:Status-Status}' korvane)" = installed ] || fail "korvane is not installed in the root"
files=$(in_root dpkg -L korvane)

homes_after=$(homes)
[ "$homes_before" = "$homes_after" ] ||
    fail "installing changed a home folder:
$(diff <(echo "$homes_before") <(echo "$homes_after") | grep '^[<>]')"
outside=$(grep -v -e '^/usr/' -e '^/usr$' -e '^/\.$' <<<"$files" || true)
[ -z "$outside" ] || fail "the package puts files outside /usr: $outside"

step "the faces the windows ask for"
# The families the program maps its layout's faces onto, as ui/faces_linux.cpp
# names them, each plain and bold, looked up in the root's fontconfig.
mapfile -t families < <(sed -n 's/.*insertSubstitution(QStringLiteral("[^"]*"), QStringLiteral("\([^"]*\)")).*/\1/p' \
    "$top/ui/faces_linux.cpp")
[ ${#families[@]} -ge 4 ] || fail "found only ${#families[@]} faces in ui/faces_linux.cpp: ${families[*]}"
for family in "${families[@]}"; do
    for style in regular bold; do
        match=$(FONTCONFIG_SYSROOT="$root" FONTCONFIG_FILE=/etc/fonts/fonts.conf HOME=/nonexistent \
            fc-match -f '%{family}|%{weight}|%{file}\n' "$family:$style")
        IFS='|' read -r got weight file <<<"$match"
        [[ ",$got," == *",$family,"* ]] || fail "\"$family:$style\" resolves to \"$got\" ($file) in the clean root"
        [ "$style" = regular ] || [ "$weight" -ge 200 ] || fail "\"$family:bold\" resolves to a face of weight $weight ($file)"
        [ -f "$root$file" ] || fail "\"$family:$style\" resolves to $file, which is not in the root"
        echo "$family:$style -> $got, ${file#"$root"}"
    done
done

step "starting the installed program in the root, from its desktop entry"
id=$(basename "$(ls "$top"/data/*.desktop)" .desktop)
desktop="$root/usr/share/applications/$id.desktop"
[ -f "$desktop" ] || fail "the package installed no $id.desktop"
launch=$(sed -n 's/^Exec=//p' "$desktop")
mkdir -m 700 "$root/tmp/runtime-tester"
chown 1000:1000 "$root/tmp/runtime-tester"
(
    # shellcheck source=tests/e2e/xsession.sh
    source "$top/tests/e2e/xsession.sh"
    xsession_start 1024x768x24
    # The user's session as a desktop gives it, and nothing of this machine's.
    # shellcheck disable=SC2086 # Exec= is a command line
    root_command --user env -i HOME=/home/tester USER=tester LOGNAME=tester LANG=C.UTF-8 \
        PATH=/usr/local/bin:/usr/bin:/bin DISPLAY="$DISPLAY" XDG_RUNTIME_DIR=/tmp/runtime-tester \
        $launch
    "${ROOT_COMMAND[@]}" >"$run/program.log" 2>&1 </dev/null &
    program=$!
    XSESSION_PROGRAM=$program
    trap 'kill -KILL "$program" 2>/dev/null || true; wait "$program" 2>/dev/null || true; xsession_stop' EXIT
    tally=$(wait_for_window Korvane 60) || {
        cat "$run/program.log" >&2
        fail "no window Korvane appeared"
    }
    echo "tally sheet mapped: window $tally, $(xdotool getwindowgeometry "$tally" | sed -n 's/ *Geometry: //p')"
    wmctrl -c Korvane
    timeout 15 tail --pid="$program" -f /dev/null || fail "the program is still running after its window closed"
    status=0
    wait "$program" || status=$?
    program=
    [ -s "$run/program.log" ] && { echo "the program said:"; sed 's/^/  /' "$run/program.log"; }
    [ "$status" -eq 0 ] || fail "the program exited with status $status"
    echo "closed, exit status 0"
)

step "apt-get purge --autoremove korvane in the root"
apt_root purge --autoremove korvane >"$run/purge.log" 2>&1 ||
    { cat "$run/purge.log" >&2; fail "apt-get purge failed in the root"; }
[ -z "$(in_root dpkg-query -W -f='${db:Status-Status}' korvane 2>/dev/null)" ] ||
    fail "dpkg still knows korvane after the purge"
left=()
while read -r path; do
    [ "$path" = /. ] && continue
    [ -e "$root$path" ] || [ -L "$root$path" ] || continue
    # Folders the system had anyway, or shared with other packages still there.
    [ -d "$root$path" ] && [ ! -L "$root$path" ] && grep -qx "d .$path" <<<"$before" && continue
    left+=("$path")
done <<<"$files"
[ ${#left[@]} -eq 0 ] || fail "purging left files of the package behind: ${left[*]}"
ls "$root"/var/lib/dpkg/info/korvane.* >/dev/null 2>&1 && fail "dpkg's own files for korvane are still there"
after=$(snapshot)
[ "$before" = "$after" ] ||
    fail "the root is not as it was before installing (< before, > after the purge):
$(diff <(echo "$before") <(echo "$after") | grep '^[<>]' | head -n 40)"
echo "purged: none of the package's $(wc -l <<<"$files") paths and nothing else is left"

step "PASS"
