#!/usr/bin/env bash
# The installer as an administrator and a user meet it, in a fresh Wine
# prefix: on Windows 7 it refuses and changes nothing; on Windows 10 `/S`
# installs silently, for this user, the program and its notices (the same
# files as the portable zip) with a Start menu shortcut that carries the
# program's icon and an entry in Apps and features; the shortcut starts the
# installed program (splash, then the tally sheet "Korvane", which closes
# with status 0) and the program writes nothing while it runs; the entry's
# uninstall commands are a quoted path (and /S), and the uninstall command
# with /S appended, as deployment scripts do, run with the command
# interpreter disabled, leaves the prefix's files and registry exactly as
# they were before the install: the folder gone, another program's folder
# and entry beside it untouched.
#
# usage: install.sh SETUP.exe PORTABLE.zip VERSION
set -euo pipefail
# shellcheck source=tests/windows/downloads-support.sh
source "$(dirname "$0")/downloads-support.sh"
downloads_session "$@"
setup=$1 zip=$2 version=$3
if [ ! -f "$setup" ] || [ ! -f "$zip" ]; then
  fail "no downloads: build them with scripts/build-windows.sh (target windows_dist)"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== on Windows 7: refused, nothing changed"
set_windows_version win7
snapshot "$work/windows7"
status=0
wine "$setup" /S || status=$?
[ "$status" -ne 0 ] || fail "the installer ran on Windows 7"
snapshot "$work/windows7-after"
same_snapshot "$work/windows7" "$work/windows7-after" "the refused installer changed the prefix"

echo "== on Windows 10: installed silently"
set_windows_version win10
another_program_installed
snapshot "$work/clean"
wine "$setup" /S || fail "the silent install ended with status $?"
wineserver -w

folder="$(user_folder LOCALAPPDATA)/Programs/Korvane Dediri Pro"
windows_folder="$(wine cmd /c echo '%LOCALAPPDATA%' | tr -d '\r')\\Programs\\Korvane Dediri Pro"
[ -d "$folder" ] || fail "nothing in %LOCALAPPDATA%\\Programs\\Korvane Dediri Pro"
# The same files as the portable zip, and the uninstaller.
unzip -Z1 "$zip" | sed 's|^[^/]*/||; /^$/d; /\/$/d' | { cat; echo uninstall.exe; } | LC_ALL=C sort >"$work/expected"
(cd "$folder" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) >"$work/installed"
diff "$work/expected" "$work/installed" >&2 || fail "the installed files are not the zip's (< zip, > installed)"
unzip -p "$zip" '*/korvane.exe' | cmp -s - "$folder/korvane.exe" || fail "the installed korvane.exe is not the zip's"

shortcut="$(user_folder APPDATA)/Microsoft/Windows/Start Menu/Programs/Korvane Dediri Pro.lnk"
[ -f "$shortcut" ] || fail "no Start menu shortcut 'Korvane Dediri Pro'"
# It names an icon: the first in the installed exe, the program's own.
icon=$(lnk_string "$shortcut" icon)
icon_index=$(od -An -td4 -j56 -N4 "$shortcut" | tr -d ' ')
[ "${icon,,}" = "${windows_folder,,}\\korvane.exe" ] || fail "the shortcut's icon is in '$icon', not the installed korvane.exe"
[ "$icon_index" -eq 0 ] || fail "the shortcut's icon is number $icon_index of its file, not the program's"
wrestool -l --type=group_icon "$folder/korvane.exe" | grep -q . || fail "the installed korvane.exe has no icon"

echo "== the entry in Apps and features"
[ "$(product_entries | wc -l)" -eq 1 ] || fail "not one entry in Apps and features: $(product_entries)"
check_value() {
  local name=$1 expected=$2 actual
  actual=$(reg_value "$PRODUCT_KEY" "$name") || fail "the entry has no $name"
  [ "${actual,,}" = "${expected,,}" ] || fail "the entry's $name is '$actual', not '$expected'"
}
check_value DisplayName "Korvane Dediri Pro"
check_value DisplayVersion "$version"
check_value Publisher "Korvane Soft"
check_value DisplayIcon "$windows_folder\\korvane.exe,0"
check_value InstallLocation "$windows_folder"
check_value UninstallString "\"$windows_folder\\uninstall.exe\""
check_value QuietUninstallString "\"$windows_folder\\uninstall.exe\" /S"
check_value NoModify 0x1
check_value NoRepair 0x1
size_kb=$(($(reg_value "$PRODUCT_KEY" EstimatedSize)))
files_kb=$(($(du -sk --apparent-size "$folder" | cut -f1)))
((size_kb > files_kb * 9 / 10 && size_kb < files_kb * 11 / 10)) ||
  fail "the entry's EstimatedSize, $size_kb KB, is not the installed $files_kb KB"

echo "== the Start menu shortcut starts the installed program"
snapshot "$work/installed"
start_and_close "$windows_folder\\korvane.exe" wine start /wait /unix "$shortcut"
snapshot "$work/after-run"
same_snapshot "$work/installed" "$work/after-run" "the program changed files or the registry while it ran"

echo "== uninstalled silently with /S appended to the uninstall command: nothing left"
uninstall_with UninstallString " /S"
[ ! -e "$folder" ] || fail "the install folder is still there: $(ls -A "$folder")"
snapshot "$work/uninstalled"
same_snapshot "$work/clean" "$work/uninstalled" "the uninstall left the prefix different from before the install"
echo "PASS"
