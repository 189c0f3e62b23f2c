#!/usr/bin/env bash
# The Debian package read as Debian reads a package, without installing it:
#
# - lintian and appstreamcli --pedantic report no error and no warning, and
#   whatever they say at "info" or "pedantic" level is in packaging/lint-notes
#   with its reason (and nothing is there that they no longer say);
# - every file lies under /usr, owned by root, 0644 or 0755; there are no
#   maintainer scripts, so installing runs nothing;
# - no installed file holds the path of the source or the build folder;
# - the program is stripped of symbols, debug information and .comment;
# - the copyright file is machine-readable and gives the same licence, in
#   the same words, as the AppStream metadata; the changelog and the manual
#   page are gzip files without a name or a time in them; the changelog's
#   newest entry is the package's version, dated like the metadata's release.
#
# usage: tests/install/package.sh [BUILD_DIR]   (default: build/)

set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
notes="$top/packaging/lint-notes"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

cmake --build "$build" >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; echo "FAIL: the build failed" >&2; exit 1; }
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/cpack") >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; echo "FAIL: cpack failed" >&2; exit 1; }
debs=("$work"/cpack/korvane_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: cpack made no single korvane_*.deb" >&2; exit 1; }
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
dpkg-deb -x "$deb" "$work/root"
dpkg-deb -e "$deb" "$work/control"
usr="$work/root/usr"

# TOOL OUTPUT: the tags OUTPUT holds at levels I and P, against the notes.
check_notes() {
    local tool=$1 output=$2 tag
    local said listed
    said=$(sed -n 's/^[IPX]: [^ ]* \([a-z0-9.-]*\).*/\1/p' <<<"$output" | sort -u)
    listed=$(awk -v tool="$tool" '$1 == tool { print $2 }' "$notes" | sort -u)
    for tag in $(comm -23 <(echo "$said") <(echo "$listed")); do
        fail "$tool says $tag, which packaging/lint-notes does not explain: $(grep -m1 " $tag" <<<"$output")"
    done
    for tag in $(comm -13 <(echo "$said") <(echo "$listed")); do
        fail "packaging/lint-notes explains $tool's $tag, which $tool no longer says"
    done
}

echo "== lintian --pedantic --display-info --display-experimental ${deb##*/}"
# lintian only grumbles about running as root, which CI does.
lintian=$(lintian --pedantic --display-info --display-experimental "$deb" 2>&1 |
    grep -v '^running with root privileges is not recommended!$' || true)
echo "${lintian:-(nothing)}"
! grep -E '^[EW]:' <<<"$lintian" >/dev/null || fail "lintian reports errors or warnings"
! grep -E '^O:' <<<"$lintian" >/dev/null || fail "lintian reports overridden tags; the notes are the place for them"
check_notes lintian "$lintian"

metainfo=$(ls "$usr"/share/metainfo/*.metainfo.xml)
echo "== appstreamcli validate --pedantic --no-net ${metainfo#"$work/root"}"
appstream=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) || fail "appstreamcli validate failed"
echo "$appstream"
! grep -E '^[EW]:' <<<"$appstream" >/dev/null || fail "appstreamcli reports errors or warnings"
check_notes appstream "$appstream"

echo "== files, owners and modes"
while read -r mode owner _ _ _ path; do
    path=${path#./}
    case $path in usr/*) ;; *) fail "$path lies outside /usr" ;; esac
    [ "$owner" = root/root ] || fail "$path belongs to $owner"
    case $mode in
    d* | -rw-r--r--) ;;
    -rwxr-xr-x) [[ $path == usr/bin/* ]] || fail "$path is executable" ;;
    *) fail "$path has mode $mode" ;;
    esac
    [[ $mode != d* ]] || [ "$mode" = drwxr-xr-x ] || fail "folder $path has mode $mode"
done < <(dpkg-deb -c "$deb")
scripts=$(find "$work/control" -mindepth 1 -maxdepth 1 ! -name control ! -name md5sums -printf '%f ')
[ -z "$scripts" ] || fail "the package runs maintainer scripts or has other control files: $scripts"

# The source folder, this build's folder and the folder cpack worked in.
for folder in "$top" "$build" "$work"; do
    hits=$(grep -r -l -a -F -e "$folder" "$work/root" || true)
    [ -z "$hits" ] || fail "installed files hold the path $folder: ${hits//$work\/root/}"
done

binary="$usr/bin/korvane"
sections=$(readelf -S -W "$binary" | sed -n 's/^ *\[ *[0-9]*\] \([^ ]*\) .*/\1/p')
for section in .symtab .comment; do
    ! grep -qx -F "$section" <<<"$sections" || fail "the program keeps its $section section"
done
! grep -q '^\.debug' <<<"$sections" || fail "the program keeps debug information: $(grep '^\.debug' <<<"$sections" | tr '\n' ' ')"
readelf -d "$binary" | grep -q 'FLAGS.*BIND_NOW' || fail "the program is not linked with -z now"
readelf -l "$binary" | grep -q GNU_RELRO || fail "the program has no read-only relocations (-z relro)"

echo "== copyright, changelog and manual page"
doc="$usr/share/doc/korvane"
copyright="$doc/copyright"
if [ -f "$copyright" ]; then
    head -n1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
        fail "the copyright file is not in the machine-readable format"
    licence=$(sed -n 's|.*<project_license>\(.*\)</project_license>.*|\1|p' "$metainfo")
    grep -qx "License: $licence" "$copyright" || fail "the copyright file does not name the licence $licence"
    # The stand-alone licence paragraph's text, and the metadata's paragraph
    # that says the same, in the same words.
    words=$(awk -v l="License: $licence" '$0 == l { on = 1; n++; next } on && /^ / { if (n == 2) print; next } { on = 0 }' \
        "$copyright" | sed 's/^ //' | tr -s ' \n' ' ' | sed 's/ $//')
    [ -n "$words" ] || fail "the copyright file gives no text for $licence"
    described=$(tr -s ' \n' ' ' <"$metainfo" | grep -o '<p>[^<]*</p>' | sed 's|<p> *||; s| *</p>||')
    grep -qxF "$words" <<<"$described" ||
        fail "the metadata's description does not give the licence in the copyright file's words: \"$words\""
else
    fail "there is no /usr/share/doc/korvane/copyright"
fi

# gzip's header: bytes 3 (flags; 8 is a stored name) and 4-7 (the time).
clean_gzip() {
    local header
    header=$(od -An -tx1 -j3 -N5 "$1" | tr -d ' \n')
    [ "$header" = 0000000000 ] || fail "${1#"$work/root"} keeps a name or a time in its gzip header ($header)"
}
changelog="$doc/changelog.gz"
if [ -f "$changelog" ]; then
    clean_gzip "$changelog"
    first=$(zcat "$changelog" | head -n1)
    [[ $first == "korvane ($version) "*"; urgency="* ]] || fail "the changelog's newest entry is \"$first\", the package is $version"
    dated=$(zcat "$changelog" | sed -n 's/^ -- .*>  \(.*\)$/\1/p' | head -n1)
    released=$(sed -n 's|.*<release version="[^"]*" date="\([^"]*\)".*|\1|p' "$metainfo" | head -n1)
    [ "$(date -u -d "$dated" +%F)" = "$released" ] ||
        fail "the changelog is dated $dated, the metadata's release $released"
else
    fail "there is no /usr/share/doc/korvane/changelog.gz"
fi
manual="$usr/share/man/man1/korvane.1.gz"
if [ -f "$manual" ]; then
    clean_gzip "$manual"
    # As lintian reads it, where a groff warning would be a tag.
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$manual" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man warns about korvane.1: $warnings"
    page=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$manual" 2>/dev/null)
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS PRINTING ENVIRONMENT "EXIT STATUS"; do
        grep -qx "$section" <<<"$page" || fail "the manual page has no $section section"
    done
    for word in QT_SCALE_FACTOR DISPLAY "default printer" CUPS; do
        grep -qF "$word" <<<"$page" || fail "the manual page does not mention $word"
    done
    grep -qF "korvane $version" <<<"$page" || fail "the manual page is not of version $version"
else
    fail "there is no /usr/share/man/man1/korvane.1.gz"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "PASS"
