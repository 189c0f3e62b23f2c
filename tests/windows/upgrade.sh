#!/usr/bin/env bash
# An upgrade, as an administrator pushes a new version over an old one: the
# earlier version installed silently; while it runs, the new installer
# refuses (status 2) and the old uninstaller refuses too, and neither
# changes anything. With the old uninstaller damaged or missing, the new
# installer cannot take the old version out: it refuses (status 3), changes
# nothing, and the old version still starts. With all in order the new
# version goes over it. Afterwards there is one entry in Apps and features,
# of the new version; the installed folder holds the new files only,
# korvane.exe the new program (its version resource says so); one Start menu
# shortcut. The older installer run silently over the newer version refuses
# (status 4) and changes nothing. The quiet uninstall then leaves the prefix
# as it was before the first install: nothing of either version stays
# behind, and Windows' own folder and list of uninstallers stay.
#
# usage: upgrade.sh OLDER_SETUP.exe OLDER_VERSION SETUP.exe PORTABLE.zip VERSION
set -euo pipefail
# shellcheck source=tests/windows/downloads-support.sh
source "$(dirname "$0")/downloads-support.sh"
downloads_session "$@"
older_setup=$1 older_version=$2 setup=$3 zip=$4 version=$5
for file in "$older_setup" "$setup" "$zip"; do
  [ -f "$file" ] || fail "$file is missing: build with scripts/build-windows.sh (target windows_dist)"
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
set_windows_version win10

# The version an exe's version resource gives: the UTF-16 text that follows
# the key ProductVersion (each key has its length in front).
exe_version() {
  wrestool -x --raw --type=version "$1" | iconv -f UTF-16LE -t UTF-8 -c | tr '\0' '\n' | grep -v '^$' |
    grep -A1 'ProductVersion$' | tail -n 1
}
# The entry's version, and that of the installed program.
installed_versions() {
  echo "entry $(reg_value "$PRODUCT_KEY" DisplayVersion || echo none), program $(exe_version "$folder/korvane.exe")"
}

another_program_installed
snapshot "$work/clean"
echo "== $older_version installed"
wine "$older_setup" /S || fail "the silent install of $older_version ended with status $?"
wineserver -w
folder="$(user_folder LOCALAPPDATA)/Programs/Korvane Dediri Pro"
windows_folder="$(wine cmd /c echo '%LOCALAPPDATA%' | tr -d '\r')\\Programs\\Korvane Dediri Pro"
shortcut="$(user_folder APPDATA)/Microsoft/Windows/Start Menu/Programs/Korvane Dediri Pro.lnk"
[ "$(installed_versions)" = "entry $older_version, program $older_version" ] ||
  fail "after installing $older_version: $(installed_versions)"

echo "== while $older_version runs, the upgrade and the uninstall refuse and change nothing"
snapshot "$work/older"
wine "$folder/korvane.exe" &
program=$!
wait_for_window_where is_tally_sheet 30 >/dev/null || fail "the installed $older_version did not start"
status=0
wine "$setup" /S || status=$?
[ "$status" -eq 2 ] || fail "the silent upgrade over the running program ended with status $status, not 2"
# The uninstaller hands over to its copy in %TEMP% at once, so its own
# status says only that it started; the copy finds the program running.
run_command_line "$(reg_value "$PRODUCT_KEY" QuietUninstallString)" ||
  fail "the quiet uninstall could not be started: status $?"
wait_for_uninstaller_copy
wmctrl -c Korvane
timeout 20 tail --pid="$program" -f /dev/null || fail "the program did not end when its tally sheet was closed"
wineserver -w
snapshot "$work/older-after"
same_snapshot "$work/older" "$work/older-after" "the refused upgrade or uninstall changed the prefix"

echo "== the old uninstaller damaged or missing: the upgrade refuses, the old version stays"
uninstaller="$folder/uninstall.exe"
cp "$uninstaller" "$work/uninstall.exe"
# Bytes near its end, in NSIS's data, changed: its own check finds it damaged.
size=$(stat -c %s "$uninstaller")
printf 'damaged' | dd of="$uninstaller" bs=1 seek=$((size - 100)) conv=notrunc status=none
for fault in damaged missing; do
  [ "$fault" = damaged ] || rm "$uninstaller"
  snapshot "$work/$fault"
  status=0
  wine "$setup" /S || status=$?
  [ "$status" -eq 3 ] || fail "the upgrade over a $fault uninstaller ended with status $status, not 3"
  wineserver -w
  snapshot "$work/$fault-after"
  same_snapshot "$work/$fault" "$work/$fault-after" "the upgrade over a $fault uninstaller changed the prefix"
  start_and_close "$windows_folder\\korvane.exe" wine start /wait /unix "$shortcut"
done
cp -p "$work/uninstall.exe" "$uninstaller"

echo "== $version installed over it"
wine "$setup" /S || fail "the silent install of $version ended with status $?"
wineserver -w
entries=$(product_entries)
[ "$(wc -l <<<"$entries")" -eq 1 ] || fail "not one entry in Apps and features after the upgrade: $entries"
[ "$(installed_versions)" = "entry $version, program $version" ] || fail "after the upgrade: $(installed_versions)"
unzip -p "$zip" '*/korvane.exe' | cmp -s - "$folder/korvane.exe" || fail "the installed korvane.exe is not the new one"
unzip -Z1 "$zip" | sed 's|^[^/]*/||; /^$/d; /\/$/d' | { cat; echo uninstall.exe; } | LC_ALL=C sort >"$work/expected"
(cd "$folder" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) >"$work/installed"
diff "$work/expected" "$work/installed" >&2 || fail "the upgraded folder does not hold the new files alone (< new, > there)"
shortcuts=$(find "$(user_folder APPDATA)/Microsoft/Windows/Start Menu" -iname '*Korvane*')
[ "$(wc -l <<<"$shortcuts")" -eq 1 ] || fail "not one Start menu shortcut: $shortcuts"

echo "== $older_version over $version: refused, nothing changed"
snapshot "$work/newer"
status=0
wine "$older_setup" /S || status=$?
[ "$status" -eq 4 ] || fail "the silent install of $older_version over $version ended with status $status, not 4"
wineserver -w
snapshot "$work/newer-after"
same_snapshot "$work/newer" "$work/newer-after" "the older installer changed the newer install"

echo "== uninstalled: nothing of either version left"
uninstall_quietly
snapshot "$work/uninstalled"
same_snapshot "$work/clean" "$work/uninstalled" "the uninstall after the upgrade left the prefix different"
echo "PASS"
