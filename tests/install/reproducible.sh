#!/usr/bin/env bash
# Two builds of the same commit give the same package, byte for byte: each
# from its own clone, in folders of different names and lengths, in another
# time zone, language and umask, neither with SOURCE_DATE_EPOCH set, so the
# date comes from the commit as a user's build gets it. When they differ, it
# says which member of the package and which files in it differ.
#
# It tests the commit checked out (HEAD); changes not committed are not in it.
# A stripped program that differs only in its build id differed in its debug
# information before stripping: KORVANE_KEEP_REPRODUCIBLE=DIR keeps both
# build folders there to compare.
#
# usage: tests/install/reproducible.sh [COMMIT]   (default: HEAD)

set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
commit=$(git -C "$top" rev-parse --verify "${1:-HEAD}^{commit}")
started=$SECONDS

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -n "$(git -C "$top" status --porcelain --untracked-files=no)" ]; then
    echo "note: the working tree has changes that are not committed; they are not in this test"
fi

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
german=C.UTF-8
locale -a 2>/dev/null | grep -qix 'de_DE.utf8' && german=de_DE.UTF-8

# build NAME SOURCE BUILD LANGUAGE TZ UMASK: makes WORK/NAME.deb.
build() {
    local name=$1 source=$2 binary=$3 language=$4 zone=$5 mask=$6
    git clone --quiet --shared --no-checkout "$top" "$source"
    git -C "$source" checkout --quiet --detach "$commit"
    (
        umask "$mask"
        unset SOURCE_DATE_EPOCH
        export LC_ALL=$language TZ=$zone
        cmake -S "$source" -B "$binary" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
            -DKORVANE_BENCHMARKS=OFF "${launcher[@]}" &&
            cmake --build "$binary" &&
            cd "$binary" && cpack -G DEB -B "$binary/package"
    ) >"$work/$name.log" 2>&1 || { cat "$work/$name.log" >&2; fail "build $name failed"; }
    cp "$binary"/package/korvane_*.deb "$work/$name.deb"
    echo "build $name: $source -> ${binary#"$work"/} ($language, TZ=$zone, umask $mask): $(sha256sum <"$work/$name.deb" | cut -c1-16)"
}

echo "== building $(git -C "$top" log -1 --format='%h (%cd)' --date=iso-strict "$commit") twice"
build one "$work/a/src" "$work/a/build" C.UTF-8 UTC 022
build two "$work/second place/korvane-source" "$work/second place/out/deb-build" "$german" Pacific/Auckland 002

if ! cmp "$work/one.deb" "$work/two.deb"; then
    # Which member of the ar archive, then which files in the package.
    for side in one two; do
        mkdir -p "$work/$side-ar" "$work/$side-tree"
        (cd "$work/$side-ar" && ar x "../$side.deb")
        dpkg-deb -R "$work/$side.deb" "$work/$side-tree"
        dpkg-deb --fsys-tarfile "$work/$side.deb" | tar -tv --full-time >"$work/$side.list"
    done
    for member in $(ar t "$work/one.deb"); do
        cmp -s "$work/one-ar/$member" "$work/two-ar/$member" || echo "differs: $member"
    done
    diff "$work/one.list" "$work/two.list" | sed 's/^/  listing: /' || true
    diff -rq "$work/one-tree" "$work/two-tree" | sed "s|$work/||g; s/^/  /" || true
    # In a program or library, which sections.
    while read -r file; do
        file -b "$work/one-tree/$file" | grep -q '^ELF' || continue
        for section in $(readelf -S -W "$work/one-tree/$file" | sed -n 's/^ *\[ *[0-9]*\] \([^ ]*\) .*/\1/p'); do
            rm -f "$work/one.section" "$work/two.section"
            objcopy --dump-section "$section=$work/one.section" "$work/one-tree/$file" "$work/scratch" 2>/dev/null || continue
            objcopy --dump-section "$section=$work/two.section" "$work/two-tree/$file" "$work/scratch" 2>/dev/null || continue
            cmp -s "$work/one.section" "$work/two.section" || echo "  $file: section $section differs"
        done
        readelf -n "$work/one-tree/$file" "$work/two-tree/$file" | grep 'Build ID' | sed 's/^ */  /'
    done < <(cd "$work/one-tree" && find . -type f | while read -r f; do cmp -s "$f" "../two-tree/$f" || echo "$f"; done)
    [ -z "${KORVANE_KEEP_REPRODUCIBLE:-}" ] || { cp -a "$work" "$KORVANE_KEEP_REPRODUCIBLE"; echo "kept in $KORVANE_KEEP_REPRODUCIBLE"; }
    fail "two builds of the same commit give different packages"
fi

# The times inside are the commit's, not the build's.
committed=$(git -C "$top" log -1 --format=%ct "$commit")
times=$(dpkg-deb --fsys-tarfile "$work/one.deb" | TZ=UTC tar -tv --full-time | awk '{ print $4 " " $5 }' | sort -u)
[ "$times" = "$(date -u -d "@$committed" '+%F %T')" ] ||
    fail "the files in the package are dated $(echo "$times" | tr '\n' ' ')rather than at the commit, $(date -u -d "@$committed" '+%F %T')"
# And so is the release in the metadata.
released=$(dpkg-deb --fsys-tarfile "$work/one.deb" | tar -xO --wildcards './usr/share/metainfo/*.metainfo.xml' |
    sed -n 's|.*<release version="[^"]*" date="\([^"]*\)".*|\1|p' | head -n1)
[ "$released" = "$(date -u -d "@$committed" +%F)" ] ||
    fail "the metadata's release is dated $released, the commit $(date -u -d "@$committed" +%F)"
echo "identical: $(wc -c <"$work/one.deb") bytes, every file dated at the commit ($((SECONDS - started)) s)"
echo "PASS"
