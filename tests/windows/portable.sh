#!/usr/bin/env bash
# The portable zip, unpacked where users put such programs and started as
# Explorer starts it: in a folder whose path has spaces and letters beyond
# ASCII, and at the top of a drive of its own, as from a USB stick. Each
# time it shows the splash, then the tally sheet "Korvane", ends with status
# 0 when that is closed, and has written nothing anywhere: no file, not even
# in its own folder, and no registry key.
#
# usage: portable.sh PORTABLE.zip
set -euo pipefail
# shellcheck source=tests/windows/downloads-support.sh
source "$(dirname "$0")/downloads-support.sh"
downloads_session "$@"
zip=$1
[ -f "$zip" ] || fail "no portable zip: build it with scripts/build-windows.sh (target windows_dist)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
set_windows_version win10
top=$(unzip -Z1 "$zip" | sed -n 1p)
top=${top%%/*}

# A drive E: whose folder is outside C:, as a stick is.
mkdir -p "$work/stick"
ln -s "$work/stick" "$WINEPREFIX/dosdevices/e:"

# name, the folder to unpack into (Unix), the same as Windows names it
cases=(
  "club folder|$WINEPREFIX/drive_c/Tennis Club/Trainerbüro Ärger|C:\\Tennis Club\\Trainerbüro Ärger"
  "USB stick|$work/stick|E:"
)
for case in "${cases[@]}"; do
  IFS='|' read -r name folder windows_folder <<<"$case"
  echo "== $name: $windows_folder\\$top"
  mkdir -p "$folder"
  unzip -q "$zip" -d "$folder"
  [ -f "$folder/$top/korvane.exe" ] || fail "the zip has no $top/korvane.exe"
  snapshot "$work/before"
  (cd "$folder/$top" && find . | LC_ALL=C sort) >"$work/before.own"
  start_and_close "$windows_folder\\$top\\korvane.exe" wine start /wait /unix "$folder/$top/korvane.exe"
  snapshot "$work/after"
  (cd "$folder/$top" && find . | LC_ALL=C sort) >"$work/after.own"
  diff "$work/before.own" "$work/after.own" >&2 || fail "$name: the program wrote into its own folder"
  same_snapshot "$work/before" "$work/after" "$name: the program changed files or the registry"
done
echo "PASS"
