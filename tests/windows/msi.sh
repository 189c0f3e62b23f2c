#!/usr/bin/env bash
# The MSI as an administrator deploys it, in a fresh Wine prefix set to
# Windows 10, with msiexec as Intune, Configuration Manager and Group Policy
# start it, silently (/qn):
#
# - the earlier version's MSI installed, then removed by its product code:
#   nothing of it stays (what is left is Windows Installer's own folder and
#   keys, which every Windows has; the prefix is compared with that from
#   here on);
# - the earlier version installed, and this one over it (a major upgrade):
#   one entry in Apps and features, of this version, for the machine; the
#   program and its notices in Program Files (the portable zip's files, the
#   zip's korvane.exe); one Start menu shortcut, carrying the program's icon,
#   which starts the installed program (the splash, then the tally sheet,
#   which closes with status 0);
# - the earlier version's MSI over this one: refused (1603), nothing changed;
# - `msiexec /x FILE /qn`: the prefix's files and registry as they were.
#
# Wine's Windows Installer puts the shortcut of a per-machine package in the
# user's Start menu (it does not switch to the All Users folders); the test
# takes it where Wine puts it, and checks that the package asks for the
# machine (ALLUSERS=1) and the Start menu as Windows Installer knows it.
#
# usage: msi.sh OLDER.msi OLDER_VERSION MSI PORTABLE.zip VERSION ICON.ico
set -euo pipefail
# shellcheck source=tests/windows/downloads-support.sh
source "$(dirname "$0")/downloads-support.sh"
downloads_session "$@"
older_msi=$1 older_version=$2 msi=$3 zip=$4 version=$5 icon=$6
for file in "$older_msi" "$msi" "$zip" "$icon"; do
  [ -f "$file" ] || fail "$file is missing: build with scripts/build-windows.sh (target windows_dist)"
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
set_windows_version win10

readonly MACHINE_UNINSTALL_KEY='HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall'
# Windows Installer's exit status for a package that refused to install
# (ERROR_INSTALL_FAILURE); Wine hands Linux only its low byte.
readonly INSTALL_FAILURE=$((1603 % 256))

msi_property() {
  msiinfo export "$1" Property | tr -d '\r' | awk -F '\t' -v name="$2" '$1 == name { print $2 }'
}
[ "$(msi_property "$msi" ALLUSERS)" = 1 ] || fail "the MSI does not install for the whole machine (ALLUSERS)"
msiinfo export "$msi" Shortcut | tr -d '\r' | awk -F '\t' '$3 == "Korvane Dediri Pro" { print $2 }' | grep -qx ProgramMenuFolder ||
  fail "the MSI has no shortcut 'Korvane Dediri Pro' in the Start menu"
msiinfo export "$msi" CustomAction | tail -n +4 | grep -q . && fail "the MSI runs custom actions: $(msiinfo export "$msi" CustomAction)"
product=$(msi_property "$msi" ProductCode)
older_product=$(msi_property "$older_msi" ProductCode)
[ "$product" != "$older_product" ] || fail "both versions have the product code $product"

msiexec_quietly() {
  local status=0
  wine msiexec "$@" /qn || status=$?
  wineserver -w
  return $status
}
folder="$(winepath -u 'C:\Program Files')/Korvane Dediri Pro"
windows_folder='C:\Program Files\Korvane Dediri Pro'
shortcuts() {
  find "$(winepath -u 'C:\ProgramData')/Microsoft/Windows/Start Menu" "$(user_folder APPDATA)/Microsoft/Windows/Start Menu" \
    -iname '*Korvane*' 2>/dev/null || true
}
# The entries of Apps and features that are this program, and where it is.
installed_state() {
  echo "entries: $(product_entries | grep -c . || true), files: $([ -e "$folder" ] && echo yes || echo no)," \
    "shortcuts: $(shortcuts | grep -c . || true)"
}

echo "== $older_version installed and removed by its product code: nothing of it left"
msiexec_quietly /i "$(winepath -w "$older_msi")" || fail "msiexec /i of $older_version ended with status $?"
[ "$(installed_state)" = "entries: 1, files: yes, shortcuts: 1" ] || fail "after installing $older_version: $(installed_state)"
msiexec_quietly /x "$older_product" || fail "msiexec /x $older_product ended with status $?"
[ "$(installed_state)" = "entries: 0, files: no, shortcuts: 0" ] || fail "after removing $older_version: $(installed_state)"
snapshot "$work/clean"

echo "== $older_version, then $version over it"
msiexec_quietly /i "$(winepath -w "$older_msi")" || fail "msiexec /i of $older_version ended with status $?"
msiexec_quietly /i "$(winepath -w "$msi")" || fail "msiexec /i of $version over $older_version ended with status $?"
[ "$(installed_state)" = "entries: 1, files: yes, shortcuts: 1" ] || fail "after the upgrade: $(installed_state)"
entry=$(product_entries)
[ "${entry##*\\}" = "$product" ] || fail "the entry in Apps and features is $entry, not $product"
[[ ${entry^^} == "${MACHINE_UNINSTALL_KEY^^}"* ]] || fail "the entry $entry is not the machine's"
check_value() {
  local name=$1 expected=$2 actual
  actual=$(reg_value "$entry" "$name") || fail "the entry has no $name"
  [ "${actual,,}" = "${expected,,}" ] || fail "the entry's $name is '$actual', not '$expected'"
}
check_value DisplayName "Korvane Dediri Pro"
check_value DisplayVersion "$version"
check_value Publisher "Korvane Soft"
check_value UninstallString "MsiExec.exe /X$product"
check_value NoModify 0x1
check_value NoRepair 0x1
unzip -Z1 "$zip" | sed 's|^[^/]*/||; /^$/d; /\/$/d' | LC_ALL=C sort >"$work/expected"
(cd "$folder" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) >"$work/installed"
diff "$work/expected" "$work/installed" >&2 || fail "the installed files are not the zip's (< zip, > installed)"
unzip -p "$zip" '*/korvane.exe' | cmp -s - "$folder/korvane.exe" || fail "the installed korvane.exe is not the zip's"

echo "== the Start menu shortcut: the program's icon, and it starts the installed program"
shortcut=$(shortcuts)
[[ $shortcut == *"/Korvane Dediri Pro.lnk" ]] || fail "no shortcut 'Korvane Dediri Pro' in the Start menu: $shortcut"
shortcut_icon=$(lnk_string "$shortcut" icon)
[ -n "$shortcut_icon" ] || fail "the shortcut names no icon"
cmp -s "$icon" "$(winepath -u "$shortcut_icon")" || fail "the shortcut's icon, $shortcut_icon, is not the program's"
snapshot "$work/installed"
start_and_close "$windows_folder\\korvane.exe" wine start /wait /unix "$shortcut"
snapshot "$work/after-run"
same_snapshot "$work/installed" "$work/after-run" "the program changed files or the registry while it ran"

echo "== $older_version over $version: refused, nothing changed"
status=0
msiexec_quietly /i "$(winepath -w "$older_msi")" || status=$?
[ "$status" -eq "$INSTALL_FAILURE" ] || fail "msiexec /i of $older_version over $version ended with status $status, not 1603"
snapshot "$work/refused"
same_snapshot "$work/installed" "$work/refused" "the refused older MSI changed the prefix"

echo "== msiexec /x: nothing left"
msiexec_quietly /x "$(winepath -w "$msi")" || fail "msiexec /x ended with status $?"
snapshot "$work/removed"
same_snapshot "$work/clean" "$work/removed" "the removal left the prefix different from before the install"
echo "PASS"
