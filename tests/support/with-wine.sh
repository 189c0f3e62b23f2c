#!/bin/bash
# Runs a command in a private, throw-away Windows desktop: Wine on its own
# X server (Xvfb) with a window manager (openbox), in a fresh Wine prefix.
# Nothing of the user's own Wine, desktop or home is used or touched.
#
#   with-wine.sh [--keep] [--size WxH] -- COMMAND [ARG...]
#
#   --keep       leave the temporary folder (prefix, logs) behind
#   --size WxH   the screen's size (default 1280x1024)
#
# COMMAND gets:
#   DISPLAY, WINEPREFIX, WINEDEBUG, WINEDLLOVERRIDES, HOME
#   KORVANE_WINE_DIR     the temporary folder itself
#   KORVANE_WINE_SESSION a file that tests/support/wine-run.sh reads, so a
#                        Windows program run through it lands in this session
#   KORVANE_UNIX_TOOLS   where a Windows test asks for Linux programs to be run
#                        (tests/support/unix-tool-bridge.sh)
#   KORVANE_WINE_TEMPLATE an untouched copy of the fresh prefix: a session
#                        started inside this one copies it (seconds) instead
#                        of making a prefix anew (a quarter of a minute)
#
# The prefix maps the faces the windows ask for onto the Debian faces the
# Linux build uses (Wine's font replacements), so that what is measured on
# screen is what real metrics give; a Windows desktop has the faces themselves.
# Rockwell is left out, as on a Windows without Office: the program then
# asks for Times New Roman, here Liberation Serif, which has its metrics.
#
# Exit status: COMMAND's; 69 when the session could not be set up; 64 on bad
# usage.

set -euo pipefail

readonly SETUP_FAILED=69
me=${0##*/}
keep=no
size=1280x1024

usage() {
  echo "usage: $me [--keep] [--size WxH] -- COMMAND [ARG...]" >&2
  exit 64
}

while (($#)); do
  case $1 in
    --keep) keep=yes ;;
    --size) shift; size=${1:-}; [[ $size =~ ^[0-9]+x[0-9]+$ ]] || usage ;;
    --) shift; break ;;
    *) usage ;;
  esac
  shift
done
(($#)) || usage

for tool in Xvfb openbox wmctrl wine wineserver; do
  command -v "$tool" >/dev/null || { echo "$me: $tool is missing (scripts/install-deps.sh windows-test)" >&2; exit $SETUP_FAILED; }
done

dir=$(mktemp -d "${TMPDIR:-/tmp}/korvane-wine.XXXXXX")
chmod 700 "$dir"
pids=()

stop() {
  local status=$?
  # Wine's own processes first, while its server is still there to ask.
  if [ -n "${WINEPREFIX:-}" ]; then
    timeout 20 wineserver -k >/dev/null 2>&1 || true
    timeout 20 wineserver -w >/dev/null 2>&1 || true
  fi
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  if [ "$keep" = yes ]; then
    echo "$me: kept $dir" >&2
  else
    rm -rf "$dir"
  fi
  exit "$status"
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

setup_failed() {
  echo "$me: $*" >&2
  exit $SETUP_FAILED
}

# The X server, on a display number nobody holds, and a window manager, so
# windows get frames and close boxes as on a desktop.
Xvfb -displayfd 7 -screen 0 "${size}x24" -nolisten tcp -noreset 7>"$dir/display" 2>"$dir/xvfb.log" &
pids+=($!)
for _ in $(seq 200); do [ -s "$dir/display" ] && break; sleep 0.05; done
[ -s "$dir/display" ] || setup_failed "Xvfb did not start: $(cat "$dir/xvfb.log")"
export DISPLAY=":$(head -n1 "$dir/display")"
mkdir -m 700 "$dir/runtime" "$dir/home"
export XDG_RUNTIME_DIR=$dir/runtime
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
openbox --sm-disable --config-file "$(dirname "$0")/openbox-rc.xml" >"$dir/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 200); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.05; done
wmctrl -m >/dev/null 2>&1 || setup_failed "openbox did not start: $(cat "$dir/openbox.log")"

# A fresh prefix. HOME is private too: Wine links the user's folders there.
# No Mono or Gecko to offer (their dialogs would wait for an answer), and no
# menu entries or file types written into the home.
export HOME=$dir/home
export WINEPREFIX=$dir/prefix
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEARCH=win64
# A Linux desktop's Qt settings mean nothing to a Windows program; a Windows
# platform's options (windows:darkmode=2) are the test's own.
unset QT_QPA_PLATFORMTHEME
[[ ${QT_QPA_PLATFORM:-windows} == windows* ]] || unset QT_QPA_PLATFORM
template=${KORVANE_WINE_TEMPLATE:-}
if [ -n "$template" ] && [ -d "$template" ]; then
  cp -a "$template" "$WINEPREFIX" || setup_failed "could not copy the prefix $template"
  # The user's folders (Desktop, Documents ...) lead into the home of the
  # session that made the prefix; they lead into this one's now. Without a
  # Desktop, for one, the shell cannot open a shortcut.
  template_home=${template%/*}/home
  while IFS= read -r -d '' link; do
    target=$(readlink "$link")
    case $target in
      "$template_home" | "$template_home"/*)
        target=$HOME${target#"$template_home"}
        mkdir -p "$target"
        ln -sfn "$target" "$link"
        ;;
    esac
  done < <(find "$WINEPREFIX/drive_c/users" -maxdepth 2 -type l -print0)
  template_taken=yes
else
  timeout 120 wineboot --init >"$dir/wineboot.log" 2>&1 || setup_failed "wineboot failed: $(tail -n 5 "$dir/wineboot.log")"
  template_taken=no
fi

cat >"$dir/session.reg" <<'EOF'
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Microsoft Sans Serif"="Carlito"
"MS Sans Serif"="Carlito"
"Arial"="Liberation Sans"
"Comic Sans MS"="Comic Neue"
"Times New Roman"="Liberation Serif"
"Segoe UI"="Carlito"
"Tahoma"="Liberation Sans"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000
EOF
if [ "$template_taken" = no ]; then
  timeout 60 wine regedit /S "$dir/session.reg" >>"$dir/wineboot.log" 2>&1 ||
    setup_failed "the session's registry settings were not taken: $(tail -n 5 "$dir/wineboot.log")"
  timeout 60 wineserver -w || true
  # Wine writes its registry to disk when its server ends; what a session's
  # programs change afterwards is theirs alone.
  cp -a "$WINEPREFIX" "$dir/template"
  export KORVANE_WINE_TEMPLATE=$dir/template
fi

mkdir -m 700 "$dir/tools"
"$(dirname "${BASH_SOURCE[0]}")/unix-tool-bridge.sh" "$dir/tools" "$WINEPREFIX" &
pids+=($!)
export KORVANE_UNIX_TOOLS=$dir/tools

export KORVANE_WINE_DIR=$dir
export KORVANE_WINE_SESSION=$dir/session.env
{
  printf 'export DISPLAY=%q\n' "$DISPLAY"
  printf 'export HOME=%q WINEPREFIX=%q WINEDEBUG=%q WINEDLLOVERRIDES=%q WINEARCH=win64\n' \
    "$HOME" "$WINEPREFIX" "$WINEDEBUG" "$WINEDLLOVERRIDES"
  printf 'export XDG_RUNTIME_DIR=%q DBUS_SESSION_BUS_ADDRESS=%q\n' "$XDG_RUNTIME_DIR" "$DBUS_SESSION_BUS_ADDRESS"
  printf 'export KORVANE_UNIX_TOOLS=%q\n' "$KORVANE_UNIX_TOOLS"
} >"$KORVANE_WINE_SESSION"

set +e
"$@"
status=$?
set -e
exit $status
