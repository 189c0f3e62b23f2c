#!/usr/bin/env bash
# korvane.exe as Windows and its users see it, before and while it runs:
# a 64-bit GUI program (no console window) that needs nothing but Windows'
# own DLLs, hardened (ASLR above 4 GB, no data run as code), with the same
# bytes whenever it is linked (no link time in its header); Explorer's
# Properties show its name, version, maker and rights; its manifest asks for
# Windows 10 and 11, per-monitor DPI and the user's own rights; its icon
# holds 16 to 256 px, the 32 px one being the program picture itself. And it
# takes no command line: Qt's own options change nothing.
#
# usage: exe.sh KORVANE_EXE ICON_TOOL VERSION
#   ICON_TOOL is korvane_icons built for this machine, which draws the
#   program picture from its source.
set -euo pipefail
exe=$1 icon_tool=$2 version=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# A Wine desktop of its own, also inside the one the Windows tests share: the
# program is found by its window's title and closed through the window
# manager, which on a shared desktop could be another test's window.
if [ "${KORVANE_EXE_SESSION:-}" != 1 ]; then
  exec "$here/../support/with-wine.sh" -- env KORVANE_EXE_SESSION=1 "$0" "$@"
fi
# shellcheck source=/dev/null
source "$KORVANE_WINE_SESSION"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

# --- The header ---------------------------------------------------------------
header=$(x86_64-w64-mingw32-objdump -p "$exe")
grep -q '^Magic.*020b' <<<"$header" || fail "not a 64-bit (PE32+) program"
grep -qE '^Subsystem[[:space:]]+00000002' <<<"$header" || fail "not a GUI program: $(grep ^Subsystem <<<"$header")"
for flag in HIGH_ENTROPY_VA DYNAMIC_BASE NX_COMPAT; do
  grep -qw "$flag" <<<"$header" || fail "no $flag in its DLL characteristics"
done
grep -qE '^Time/Date[[:space:]]+Thu Jan  1 00:00:00 1970' <<<"$header" ||
  fail "the link time is in the header: $(grep ^Time/Date <<<"$header")"
ok "a 64-bit GUI program, hardened, without a link time"

# Every DLL it imports is one a Windows system has: Wine's system folder
# holds Windows' own set, api-ms-win-* included.
system32=$WINEPREFIX/drive_c/windows/system32
# An api-ms-win-* name is an API set, which the loader of Windows 8 and later
# (and Wine's) resolves to a system DLL; no file carries it.
while read -r dll; do
  [[ ${dll,,} != qt6* && ${dll,,} != lib* ]] || fail "imports $dll: not one exe"
  [[ ${dll,,} == api-ms-win-* ]] && continue
  found=$(find "$system32" -maxdepth 1 -iname "$dll" -print -quit)
  [ -n "$found" ] || fail "imports $dll, which Windows does not have"
done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$header")
ok "imports only Windows' own DLLs"

# --- What Explorer shows --------------------------------------------------------
strings_of() { wrestool -x --raw --type="$1" "$exe" | strings -el; }
version_info=$(strings_of 16)
expect_value() {
  local name=$1 value=$2
  grep -A1 -x "$name" <<<"$version_info" | tail -n 1 | grep -qxF "$value" ||
    fail "its version resource has no $name \"$value\""
}
expect_value ProductName "Korvane Dediri Pro"
expect_value FileDescription "Korvane Dediri Pro"
expect_value CompanyName "Korvane Soft"
expect_value ProductVersion "$version"
expect_value FileVersion "$version"
expect_value OriginalFilename "korvane.exe"
grep -A1 -x LegalCopyright <<<"$version_info" | tail -n 1 | grep -q "Korvane Soft" ||
  fail "its version resource names no rights holder"
ok "name, version $version, maker and rights in its version resource"

manifest=$(wrestool -x --raw --type=24 "$exe")
grep -q '8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a' <<<"$manifest" || fail "its manifest does not name Windows 10 and 11"
grep -q '>PerMonitorV2<' <<<"$manifest" || fail "its manifest does not ask for per-monitor DPI"
grep -q 'level="asInvoker"' <<<"$manifest" || fail "its manifest asks for other rights than the user's"
ok "manifest: Windows 10 and 11, per-monitor DPI, the user's rights"

wrestool -x --type=14 "$exe" >"$work/exe.ico"
sizes=$(icotool -l "$work/exe.ico" | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | tr '\n' ' ')
[ "$sizes" = "16 24 32 48 64 128 256 " ] || fail "its icon holds ${sizes:-nothing}, not 16 to 256 px"
icotool -x -w 32 -o "$work/icon32.png" "$work/exe.ico"
"$icon_tool" "$work/picture" korvane 32
# Transparent pixels compared as the background they let through.
flat() { convert "$1" -background magenta -flatten "$2"; }
flat "$work/icon32.png" "$work/a.png"
flat "$work/picture/32x32/apps/korvane.png" "$work/b.png"
differing=$(compare -metric AE "$work/a.png" "$work/b.png" /dev/null 2>&1 || true)
[ "$differing" = 0 ] || fail "its 32 px icon differs from the program picture in $differing pixels"
ok "icon: $sizes px; the 32 px one is the program picture"

# --- No command line --------------------------------------------------------------
# Qt's own options would mirror the windows, give them another style or
# platform, or place them; the program shows Qt its name alone.
wine "$exe" -reverse -style windows -platform minimal -qwindowgeometry 200x100+0+0 -geometry 200x100+0+0 \
  --help >"$work/run.log" 2>&1 &
program=$!
# The tally sheet by its title, exactly (xdotool's search ignores case, and
# the splash's window is named after the program).
titled() {
  local id
  for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true); do
    [ "$(xdotool getwindowname "$id")" = "$1" ] && echo "$id" && return 0
  done
  return 1
}
tally=
for _ in $(seq 200); do
  tally=$(titled Korvane || true)
  [ -n "$tally" ] && break
  kill -0 "$program" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$tally" ]; then
  fail "with Qt's options on its command line no tally sheet came"
else
  eval "$(xdotool getwindowgeometry --shell "$tally")"
  # The client area is 463 px wide, the menu bar and 305 px below it.
  [ "$WIDTH" = 463 ] || fail "with Qt's options the tally sheet is $WIDTH px wide, not 463"
  # Left to right: "File" sits at the left end of the menu bar, and a click
  # there opens its menu under it (mirrored, the left end would hold nothing).
  before=$(xdotool search --onlyvisible --class korvane 2>/dev/null | sort || true)
  xdotool mousemove --window "$tally" 17 10 click 1
  menu=
  for _ in $(seq 50); do
    menu=$(comm -13 <(echo "$before") <(xdotool search --onlyvisible --class korvane 2>/dev/null | sort) |
      head -n 1 || true)
    [ -n "$menu" ] && break
    sleep 0.1
  done
  if [ -z "$menu" ]; then
    fail "with Qt's options no menu opens at the left end of the menu bar"
  else
    tally_x=$X
    eval "$(xdotool getwindowgeometry --shell "$menu")"
    ((X - tally_x < 40)) || fail "with Qt's options the File menu opens $((X - tally_x)) px from the left edge"
  fi
  xdotool key Escape
  wmctrl -c Korvane
  status=0
  wait "$program" || status=$?
  [ "$status" = 0 ] || fail "closed, it ended with status $status"
  ok "Qt's options on the command line change nothing; closed, it ends with status 0"
fi

((failures == 0)) || exit 1
