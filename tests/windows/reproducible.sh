#!/usr/bin/env bash
# Two Windows builds of the same commit give the same downloads, byte for
# byte: each from its own clone with scripts/build-windows.sh, in folders of
# different names and lengths, in another time zone, language and umask,
# neither with SOURCE_DATE_EPOCH set. Compared: korvane.exe as linked, the
# installer, the portable zip and the relink kit. The exe in the downloads
# is dated (PE header) and every file in the zips at the commit. When they
# differ, it says which files inside the zips and which sections of the
# program differ.
#
# Only the program and its downloads are built (no tests); Qt comes from the
# shared cache (KORVANE_QT_CACHE, see scripts/build-windows-qt.sh), which a
# run with another HOME must be given, or it builds Qt anew. It tests the commit checked out (HEAD); changes not
# committed are not in it. KORVANE_KEEP_REPRODUCIBLE=DIR keeps both builds
# there to compare.
#
# usage: tests/windows/reproducible.sh [COMMIT]   (default: HEAD)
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
german=C.UTF-8
locale -a 2>/dev/null | grep -qix 'de_DE.utf8' && german=de_DE.UTF-8

# build NAME SOURCE BUILD LANGUAGE TZ UMASK
build() {
  local name=$1 source=$2 binary=$3 language=$4 zone=$5 mask=$6 began=$SECONDS
  git clone --quiet --shared --no-checkout "$top" "$source"
  git -C "$source" checkout --quiet --detach "$commit"
  (
    umask "$mask"
    unset SOURCE_DATE_EPOCH
    export LC_ALL=$language TZ=$zone
    "$source/scripts/build-windows.sh" "$binary" -DBUILD_TESTING=OFF
  ) >"$work/$name.log" 2>&1 || { tail -n 60 "$work/$name.log" >&2; fail "build $name failed"; }
  echo "build $name: ${source#"$work"/} -> ${binary#"$work"/} ($language, TZ=$zone, umask $mask): $((SECONDS - began)) s"
}

echo "== building $(git -C "$top" log -1 --format='%h (%cd)' --date=iso-strict "$commit") twice"
build one "$work/a/src" "$work/a/build" C.UTF-8 UTC 022
build two "$work/second place/korvane-source" "$work/second place/out/windows build" "$german" Pacific/Auckland 002
one=$work/a/build
two="$work/second place/out/windows build"

# The program's sections that differ between two exes.
differing_sections() {
  local section
  for section in $(x86_64-w64-mingw32-objdump -h "$1" | awk '$1 ~ /^[0-9]+$/ { print $2 }'); do
    x86_64-w64-mingw32-objcopy -O binary --only-section="$section" "$1" "$work/section-1" 2>/dev/null || continue
    x86_64-w64-mingw32-objcopy -O binary --only-section="$section" "$2" "$work/section-2" 2>/dev/null || continue
    cmp -s "$work/section-1" "$work/section-2" || echo "  section $section differs"
  done
  cmp -s <(x86_64-w64-mingw32-objdump -p "$1" | head -n 40) <(x86_64-w64-mingw32-objdump -p "$2" | head -n 40) ||
    echo "  the PE headers differ"
}

differ=()
cmp -s "$one/korvane.exe" "$two/korvane.exe" || { differ+=(korvane.exe); differing_sections "$one/korvane.exe" "$two/korvane.exe"; }
downloads=()
for file in "$one"/dist/*.exe "$one"/dist/*.zip "$one"/dist/SHA256SUMS; do
  file=${file##*/}
  downloads+=("$file")
  cmp -s "$one/dist/$file" "$two/dist/$file" && continue
  differ+=("dist/$file")
  if [[ $file == *.zip ]]; then
    mkdir -p "$work/unzip-one/$file" "$work/unzip-two/$file"
    unzip -q "$one/dist/$file" -d "$work/unzip-one/$file"
    unzip -q "$two/dist/$file" -d "$work/unzip-two/$file"
    diff -rq "$work/unzip-one/$file" "$work/unzip-two/$file" | sed "s|$work/||g; s/^/  /" || true
    diff <(zipinfo -l "$one/dist/$file" | tail -n +3) <(zipinfo -l "$two/dist/$file" | tail -n +3) | sed 's/^/  listing: /' || true
  fi
done
if [ ${#differ[@]} -gt 0 ]; then
  [ -z "${KORVANE_KEEP_REPRODUCIBLE:-}" ] || { cp -a "$work" "$KORVANE_KEEP_REPRODUCIBLE"; echo "kept in $KORVANE_KEEP_REPRODUCIBLE"; }
  fail "two builds of the same commit differ: ${differ[*]}"
fi

# Dated at the commit: the exe in the downloads, every file in the zips.
committed=$(git -C "$top" log -1 --format=%ct "$commit")
portable=("$one"/dist/*-portable.zip)
unzip -p "${portable[0]}" '*/korvane.exe' >"$work/shipped.exe"
linked=$(TZ=UTC x86_64-w64-mingw32-objdump -p "$work/shipped.exe" | sed -n 's/^Time\/Date[[:space:]]*//p' | head -n 1)
[ "$(TZ=UTC date -d "$linked" +%s)" = "$committed" ] ||
  fail "the shipped korvane.exe is dated $linked, not at the commit ($(TZ=UTC date -d "@$committed"))"
# A zip keeps times to two seconds; zip rounds an odd second up.
zip_time=$(TZ=UTC date -d "@$((committed + committed % 2))" +%Y%m%d.%H%M%S)
for zip in "$one"/dist/*.zip; do
  times=$(TZ=UTC zipinfo -T "$zip" | awk 'NF >= 8 && $1 ~ /^[-d]/ { print $7 }' | sort -u)
  [ "$times" = "$zip_time" ] || fail "${zip##*/}: files dated $(echo "$times" | tr '\n' ' ')rather than at the commit, $zip_time"
done
echo "identical: korvane.exe and ${downloads[*]} ($((SECONDS - started)) s)"
echo "PASS"
