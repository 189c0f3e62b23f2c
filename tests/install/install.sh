#!/usr/bin/env bash
# `cmake --install` into a scratch root, as a package or a user's ~/.local
# gets it: exactly the program, its desktop entry, its AppStream metadata and
# its icons, in the freedesktop places, and the copyright file, changelog and
# manual page a Debian package carries; the two metadata files pass their
# validators; all names agree on the one application id; the metadata's
# release is dated by the sources and its screenshots are the README's; the
# icons are the program picture, blown up by whole pixels.
#
# usage: install.sh CMAKE BUILD_DIR ICONCHECK APP_ID VERSION

set -euo pipefail
cmake=$1 build=$2 iconcheck=$3 id=$4 version=$5
source=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

DESTDIR="$work/root" "$cmake" --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; echo "FAIL: cmake --install failed" >&2; exit 1; }
usr="$work/root/usr"

# Anything else in here would end up in the package too.
expected=$(printf '%s\n' \
    bin/korvane \
    "share/applications/$id.desktop" \
    "share/metainfo/$id.metainfo.xml" \
    "share/icons/hicolor/32x32/apps/$id.png" \
    "share/icons/hicolor/64x64/apps/$id.png" \
    "share/icons/hicolor/128x128/apps/$id.png" \
    "share/icons/hicolor/256x256/apps/$id.png" \
    share/doc/korvane/copyright \
    share/doc/korvane/changelog.gz \
    share/man/man1/korvane.1.gz | sort)
installed=$(cd "$usr" && find . -mindepth 1 ! -type d | sed 's|^\./||' | sort)
[ "$installed" = "$expected" ] ||
    fail "installed files differ from the expected ones (< expected, > installed):
$(diff <(echo "$expected") <(echo "$installed") | grep '^[<>]')"
[ -z "$(cd "$work/root" && find . -mindepth 1 -maxdepth 1 ! -name usr)" ] ||
    fail "something was installed outside the prefix: $(ls "$work/root")"

binary="$usr/bin/korvane"
desktop="$usr/share/applications/$id.desktop"
metainfo="$usr/share/metainfo/$id.metainfo.xml"

# The installed copy must start on its own, not lean on the build tree: it
# gets as far as finding no display.
if [ -x "$binary" ]; then
    runpath=$(objdump -p "$binary" | awk '$1 == "RPATH" || $1 == "RUNPATH" { print $2 }')
    [ -z "$runpath" ] || fail "the installed binary has a run path: $runpath"
    status=0
    output=$(cd / && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$binary" 2>&1) || status=$?
    [ "$status" -eq 1 ] && [[ $output == *"no display"* ]] ||
        fail "the installed binary did not start (status $status): $output"
else
    fail "$binary is missing or not executable"
fi

if [ -f "$desktop" ]; then
    output=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate failed"
    [ -z "$output" ] || fail "desktop-file-validate has something to say: $output"
    echo "desktop-file-validate: clean"
fi

if [ -f "$metainfo" ]; then
    output=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate failed: $output"
    ! grep -E '^ *[EW]:' <<<"$output" || fail "appstreamcli validate warns: $output"
    # Checks the metadata against the tree: the launchable names a desktop
    # entry that is really installed.
    output=$(appstreamcli validate-tree --no-net "$work/root" 2>&1) ||
        fail "appstreamcli validate-tree failed: $output"
    ! grep -E '^ *[EW]:' <<<"$output" || fail "appstreamcli validate-tree warns: $output"
    echo "appstreamcli: $(tail -n1 <<<"$output")"
fi

# One id everywhere, or the desktop shows no icon or no software-centre page.
entry() { sed -n "s/^$1=//p" "$desktop"; }
tag() { sed -n "s|.*<$1>\\(.*\\)</$1>.*|\\1|p" "$metainfo"; }
if [ -f "$desktop" ] && [ -f "$metainfo" ]; then
    [ "$(entry Icon)" = "$id" ] || fail "Icon=$(entry Icon), the application id is $id"
    [ "$(entry Exec)" = korvane ] || fail "Exec=$(entry Exec) is not the installed korvane"
    # Qt names the windows' class after the program, which is how a desktop
    # ties them to this entry.
    [ "$(entry StartupWMClass)" = korvane ] || fail "StartupWMClass=$(entry StartupWMClass)"
    [ "$(tag id)" = "$id" ] || fail "the metainfo id is $(tag id), not $id"
    launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
    [ "$launchable" = "$id.desktop" ] || fail "the metainfo launches $launchable, not $id.desktop"
    [ "$(tag name)" = "$(entry Name)" ] || fail "named $(tag name) in the metainfo, $(entry Name) in the entry"
    [ "$(tag binary)" = korvane ] || fail "the metainfo provides the binary $(tag binary)"
    # The newest release comes first and must be the version being built.
    newest=$(sed -n 's|.*<release version="\([^"]*\)".*|\1|p' "$metainfo" | head -n1)
    [ "$newest" = "$version" ] || fail "the newest release in the metainfo is $newest, the program is $version"
    # Its date is the sources' as the build was configured with them (the
    # last commit's, or SOURCE_DATE_EPOCH), not one written by hand;
    # tests/install/reproducible.sh checks that it is the commit's.
    released=$(sed -n 's|.*<release version="[^"]*" date="\([^"]*\)".*|\1|p' "$metainfo" | head -n1)
    epoch=$(sed -n 's/.*SOURCE_DATE_EPOCH} "\([0-9]*\)".*/\1/p' "$build/packaging/cpack-options.cmake")
    [ "$released" = "$(date -u -d "@$epoch" +%F)" ] ||
        fail "the release is dated $released, the sources $(date -u -d "@$epoch" +%F)"
    # The README's pictures of the Linux program, as the project's site
    # serves them, at the size they have (the Windows program's, windows-*,
    # are not this package's).
    shown=$(sed -n 's/^!\[[^]]*\](docs\/\([^)]*\.png\))$/\1/p' "$source/README.md" | grep -v '^windows-' | sort)
    [ -n "$shown" ] || fail "found no pictures in README.md"
    listed=$(sed -n 's|.*<image type="source"[^>]*>https://korvane.example/docs/\([^<]*\)</image>.*|\1|p' "$metainfo" | sort)
    [ "$shown" = "$listed" ] || fail "the metainfo's screenshots ($(echo $listed)) are not the README's pictures ($(echo $shown))"
    while read -r width height name; do
        [ -f "$source/docs/$name" ] || continue
        size=$(file -b "$source/docs/$name" | sed -n 's/.* \([0-9]*\) x \([0-9]*\),.*/\1 \2/p')
        [ "$size" = "$width $height" ] || fail "the metainfo gives docs/$name as $width x $height, it is ${size/ / x }"
    done < <(sed -n 's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">https://korvane.example/docs/\([^<]*\)</image>.*|\1 \2 \3|p' "$metainfo")
    grep -q '<screenshot type="default">' "$metainfo" || fail "no screenshot is the default one"
fi

"$iconcheck" "$usr/share/icons/hicolor" "$id" || fail "the icons are not the program picture"

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "PASS"
