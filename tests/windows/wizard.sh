#!/usr/bin/env bash
# The installer as a user meets it, double-clicked: its pages come one after
# the other (the licence with the program's terms and Qt's LGPL, the folder,
# the last page with "Start Korvane Dediri Pro" ticked), each read off the
# screen and answered with Enter; Finish starts the program, whose splash
# and tally sheet come up. The earlier version's installer, double-clicked
# over it, asks whether to replace the newer version with the older one;
# No (its default) leaves everything as it was, with status 4. Then the
# uninstaller as Apps and features starts it (its UninstallString), clicked
# through the same way, leaves nothing of the install behind.
#
# usage: wizard.sh SETUP.exe OLDER_SETUP.exe
set -euo pipefail
# shellcheck source=tests/windows/downloads-support.sh
source "$(dirname "$0")/downloads-support.sh"
downloads_session "$@"
setup=$1 older_setup=$2
for file in "$setup" "$older_setup"; do
  [ -f "$file" ] || fail "no installer $file: build it with scripts/build-windows.sh (target windows_dist)"
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
set_windows_version win10
another_program_installed

# Waits until the window TITLE shows TEXT (read by OCR), then presses Enter
# in it, as a user who has read the page.
answer_page() {
  local title=$1 text=$2 id deadline=$((SECONDS + 60))
  while [ $SECONDS -le $deadline ]; do
    # NSIS puts a space after its captions.
    id=$(xdotool search --onlyvisible --name "^$title *\$" 2>/dev/null | head -n 1 || true)
    # Three times the size: the dialog's 8-point letters are too small for
    # the OCR as they are.
    if [ -n "$id" ] && import -silent -window "$id" -resize 300% -colorspace Gray "$work/page.png" 2>/dev/null &&
      tesseract "$work/page.png" - 2>/dev/null | tr '\n' ' ' | grep -qiF "$text"; then
      xdotool windowactivate --sync "$id" 2>/dev/null || true
      # Through the keyboard, as a user presses it, when the page has the
      # focus: a page that closes on the press (a message box) is gone
      # before the release, which a key sent to that window would then
      # lose, leaving Wine with Enter held down for the next window.
      if [ "$(xdotool getactivewindow 2>/dev/null)" = "$id" ]; then
        xdotool key Return
      else
        xdotool key --window "$id" Return
      fi
      return 0
    fi
    sleep 0.5
  done
  fail "no page '$text' in a window '$title'"
}
wait_gone() {
  local pid=$1 what=$2
  timeout 60 tail --pid="$pid" -f /dev/null || fail "$what did not end"
  wait "$pid" || fail "$what ended with status $?"
}

snapshot "$work/clean"
echo "== installing as a user clicks through it"
# As Explorer opens it.
wine start /wait /unix "$setup" &
starter=$!
answer_page "Korvane Dediri Pro Setup" "GNU Lesser General Public License"
answer_page "Korvane Dediri Pro Setup" "Choose Install Location"
answer_page "Korvane Dediri Pro Setup" "Completing Korvane Dediri Pro Setup"
wait_gone "$starter" "the installer"
wait_for_window_where is_splash 30 >/dev/null || fail "Finish did not start the program"
wait_for_window_where is_tally_sheet 15 >/dev/null || fail "the tally sheet did not follow the splash"
wmctrl -c Korvane
wineserver -w
[ "$(product_entries | wc -l)" -eq 1 ] || fail "the install made no entry in Apps and features"

echo "== the earlier version's installer over it: asked, and No changes nothing"
snapshot "$work/installed"
wine "$older_setup" &
older=$!
answer_page "Korvane Dediri Pro Setup" "which is newer than this"
status=0
timeout 60 tail --pid="$older" -f /dev/null || fail "the older installer did not end after No"
wait "$older" || status=$?
[ "$status" -eq 4 ] || fail "the older installer, answered No, ended with status $status, not 4"
snapshot "$work/kept"
same_snapshot "$work/installed" "$work/kept" "the older installer, answered No, changed the prefix"

echo "== uninstalling from Apps and features, clicking through"
command=$(reg_value "$PRODUCT_KEY" UninstallString) || fail "the entry has no UninstallString"
run_command_line "$command" &
uninstaller=$!
answer_page "Korvane Dediri Pro Uninstall" "Uninstall Korvane Dediri Pro"
answer_page "Korvane Dediri Pro Uninstall" "Completed"
wait_gone "$uninstaller" "the uninstaller"
wineserver -w
snapshot "$work/uninstalled"
same_snapshot "$work/clean" "$work/uninstalled" "the uninstall left the prefix different from before the install"
echo "PASS"
