# shellcheck shell=bash
# Sourced by the tests of the Windows downloads (install.sh, upgrade.sh,
# portable.sh): each runs in a Wine prefix of its own, and looks at the
# prefix's files and registry the way Windows keeps them.
#
# A test script calls downloads_session "$@" first: outside a session of its
# own it starts itself again in a fresh one (tests/support/with-wine.sh;
# inside CI's outer session that is a copy of a clean prefix, two seconds).

set -euo pipefail
DOWNLOADS_SUPPORT_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
readonly UNINSTALL_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall'
readonly PRODUCT_KEY="$UNINSTALL_KEY\\KorvaneDediriPro"

downloads_session() {
  if [ -z "${KORVANE_DOWNLOADS_FRESH:-}" ]; then
    export KORVANE_DOWNLOADS_FRESH=1
    exec "$DOWNLOADS_SUPPORT_DIR/../support/with-wine.sh" -- "$0" "$@"
  fi
  unset KORVANE_DOWNLOADS_FRESH
}

fail() {
  local picture
  picture=$(mktemp --suffix=.png "${TMPDIR:-/tmp}/korvane-downloads-XXXXXX")
  if timeout 20 import -silent -window root "$picture" >/dev/null 2>&1; then
    echo "FAIL: $* (the screen at that moment: $picture)" >&2
  else
    rm -f "$picture"
    echo "FAIL: $*" >&2
  fi
  exit 1
}

# Wine as a Windows 10 desktop: the version Wine reports by default is 7,
# which the installer refuses. winver is win7, win10, ...
set_windows_version() {
  wine reg add 'HKCU\Software\Wine' /v Version /d "$1" /f >/dev/null
  wineserver -w
}

# A folder of the Windows user, as a Unix path: LocalAppData, AppData, ...
user_folder() {
  winepath -u "$(wine cmd /c echo "%$1%" | tr -d '\r')"
}

# A registry value's data, as reg query prints it; fails when there is none.
reg_value() {
  local key=$1 name=$2 out
  out=$(wine reg query "$key" /v "$name" 2>/dev/null | tr -d '\r') || return 1
  sed -n "s/^ *$name *REG_[A-Z_]* *//p" <<<"$out" | head -n 1
}

# The entries of Apps and features (the user's and the machine's) that are
# this program, one key per line.
product_entries() {
  local root key
  for root in "$UNINSTALL_KEY" 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'; do
    wine reg query "$root" 2>/dev/null | tr -d '\r' | grep -i "\\\\Uninstall\\\\" | while read -r key; do
      [ "$(reg_value "$key" DisplayName || true)" = "Korvane Dediri Pro" ] && echo "$key"
    done
  done
  return 0
}

# A string of a Windows shell link (.lnk): name, relative-path, working-dir,
# arguments or icon; empty when the link has none. The layout is that of
# Microsoft's Shell Link Binary File Format: a 76-byte header with the flags
# at 20, an optional item id list and link info, then the strings in that
# order, each a 16-bit count of UTF-16 characters and the characters.
lnk_string() {
  local file=$1 wanted=$2 flags offset size bit count
  local -A bits=([name]=4 [relative-path]=8 [working-dir]=16 [arguments]=32 [icon]=64)
  u16() { od -An -tu2 -j"$1" -N2 "$file" | tr -d ' '; }
  u32() { od -An -tu4 -j"$1" -N4 "$file" | tr -d ' '; }
  flags=$(u32 20)
  offset=76
  if ((flags & 1)); then size=$(u16 $offset); offset=$((offset + 2 + size)); fi
  if ((flags & 2)); then size=$(u32 $offset); offset=$((offset + size)); fi
  for bit in 4 8 16 32 64; do
    ((flags & bit)) || continue
    count=$(u16 $offset)
    if [ "$bit" -eq "${bits[$wanted]}" ]; then
      dd if="$file" bs=1 skip=$((offset + 2)) count=$((count * 2)) status=none | iconv -f UTF-16LE -t UTF-8 | tr -d '\0'
      return 0
    fi
    offset=$((offset + 2 + count * 2))
  done
}

# What the prefix holds, as Windows would list it: every file and folder,
# and the whole registry without the keys where Wine keeps the state of its
# devices, which it writes afresh whenever a window opens, and without the
# user's console settings, which every Windows profile has from the start
# and Wine writes when a program first opens a console. Left out too: the
# copy of an NSIS uninstaller that runs from %TEMP%\~nsuN.tmp (it cannot
# delete itself; NSIS's next one clears it, as does a cleanup of %TEMP%).
snapshot() {
  local name=$1
  wineserver -w
  (cd "$WINEPREFIX" && find . -path ./dosdevices -prune -o -print | grep -Ev '/Temp/~nsu[^/]*\.tmp(/|$)' |
    LC_ALL=C sort) >"$name.files"
  wine regedit /E "$(winepath -w "$name.reg")" >/dev/null 2>&1 || fail "regedit could not export the registry"
  wineserver -w
  iconv -f UTF-16 -t UTF-8 "$name.reg" | tr -d '\r' | awk '
    /^\[/ { skip = ($0 ~ /^\[HKEY_LOCAL_MACHINE\\(System\\CurrentControlSet\\(Control\\(Class|Video)|Enum)|HARDWARE)(\\|\])/ ||
                     $0 ~ /^\[HKEY_USERS\\[^\\]*\\Console(\\|\])/) }
    !skip' >"$name.registry"
}

# Says what differs between two snapshots, and fails if anything does.
same_snapshot() {
  local before=$1 after=$2 what=$3 files registry
  files=$(diff "$before.files" "$after.files" | grep '^[<>]' || true)
  registry=$(diff "$before.registry" "$after.registry" | grep '^[<>]' || true)
  [ -z "$files$registry" ] && return 0
  echo "$what:" >&2
  [ -z "$files" ] || awk '{ print "  file " $0 }' <<<"$files" | head -n 40 >&2
  [ -z "$registry" ] || awk '{ print "  registry " $0 }' <<<"$registry" | head -n 40 >&2
  fail "$what"
}

# A visible window of the program that passes TEST (given its id), within
# SECONDS; prints its id.
wait_for_window_where() {
  local test=$1 deadline=$((SECONDS + $2)) id
  while [ $SECONDS -le $deadline ]; do
    for id in $(xdotool search --onlyvisible --class 'korvane.exe' 2>/dev/null || true); do
      if "$test" "$id"; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.1
  done
  return 1
}
# The splash: no frame around it, not the tally sheet.
is_splash() {
  [ "$(xdotool getwindowname "$1" 2>/dev/null)" != Korvane ] &&
    [ "$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p')" = "0, 0, 0, 0" ]
}
is_tally_sheet() {
  [ "$(xdotool getwindowname "$1" 2>/dev/null)" = Korvane ]
}

# Starts COMMAND (a Windows program under Wine) and checks what its user
# sees: the splash, then the tally sheet "Korvane" in its place; closing
# that as a user does ends the program with status 0. EXPECTED_EXE is the
# Windows path of the program that must be the one running.
start_and_close() {
  local expected=$1 splash tally pid status=0 running
  shift
  "$@" &
  pid=$!
  splash=$(wait_for_window_where is_splash 30) || fail "no splash window appeared after: $*"
  # The program that shows it is the one expected, not another copy.
  running=$(tr '\0' ' ' <"/proc/$(xdotool getwindowpid "$splash")/cmdline" 2>/dev/null || true)
  [[ ${running,,} == *"${expected,,}"* ]] || fail "the splash belongs to '$running', not $expected"
  tally=$(wait_for_window_where is_tally_sheet 15) || fail "the tally sheet did not follow the splash"
  xdotool search --onlyvisible --class 'korvane.exe' 2>/dev/null | while read -r id; do
    [ "$id" = "$tally" ] || fail "another window is still up beside the tally sheet: $(xdotool getwindowname "$id")"
  done
  wmctrl -c Korvane
  timeout 20 tail --pid="$pid" -f /dev/null || fail "the program still runs after its tally sheet was closed"
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

# A used Windows profile has the per-user programs folder and the list of
# the user's uninstallers, each with another program in it: what the
# install and uninstall must leave as they found it.
another_program_installed() {
  local programs
  programs="$(user_folder LOCALAPPDATA)/Programs"
  mkdir -p "$programs/Other Program"
  echo "another program's file" >"$programs/Other Program/other.txt"
  wine reg add "$UNINSTALL_KEY\\OtherProgram" /v DisplayName /d "Other Program" /f >/dev/null
  wineserver -w
}

# Runs a Windows command line as Windows starts an Apps and features entry's
# command: "PROGRAM" ARGUMENT..., the program's path quoted. It runs with
# the command interpreter disabled, as policy disables it on many pupils'
# accounts: whatever needs cmd.exe fails.
run_command_line() {
  local line=$1 program arguments
  [[ $line =~ ^\"([^\"]+)\"(( +[^ \"]+)*)$ ]] || fail "'$line' is not a quoted program and its arguments"
  program=${BASH_REMATCH[1]}
  read -r -a arguments <<<"${BASH_REMATCH[2]}"
  WINEDLLOVERRIDES="$WINEDLLOVERRIDES;cmd.exe=d" wine "$program" "${arguments[@]}"
}

# Whether NSIS's copy of an uninstaller runs in this prefix: the uninstaller
# started from the install folder copies itself to %TEMP% and hands over to
# the copy, which does the work.
uninstaller_copy_running() {
  local pid
  # shellcheck disable=SC1003 # the backslashes are Windows' path separators
  for pid in $(pgrep -f '~nsu[^\\]*\.tmp\\' || true); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && return 0
  done
  return 1
}
wait_for_uninstaller_copy() {
  local deadline=$((SECONDS + 120))
  while uninstaller_copy_running; do
    [ $SECONDS -le $deadline ] || fail "the uninstaller still runs after two minutes"
    sleep 0.2
  done
}

# Uninstalls with the entry's command line COMMAND_VALUE (QuietUninstallString,
# or UninstallString and then EXTRA, as deployment scripts append /S), and
# waits until the uninstaller is done.
uninstall_with() {
  local value=$1 extra=${2:-} command status=0
  command=$(reg_value "$PRODUCT_KEY" "$value") || fail "the entry has no $value"
  run_command_line "$command$extra" || status=$?
  [ "$status" -eq 0 ] || fail "the uninstall ($value$extra) ended with status $status"
  wait_for_uninstaller_copy
  wineserver -w
}
uninstall_quietly() {
  uninstall_with QuietUninstallString
}
