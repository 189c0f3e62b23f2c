#!/usr/bin/env bash
# Makes the pictures in docs/ from the real program on a private X server:
# the splash, the tally sheet with some counts, and the summary page; at
# each scale in the standard colours, and at scale 1 also as on a desktop
# that prefers dark windows (the GTK theme's dark variant).
#
#   scripts/screenshots.sh [BUILD_DIR] [SCALE...]
#
# SCALE (default: 1 and 2) is passed on as QT_SCALE_FACTOR; pictures at 2
# are named *-scale2.png, the dark ones *-dark.png.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$top/build}
shift || true
scales=("$@")
((${#scales[@]})) || scales=(1 2)
korvane=$build/app/korvane
[ -x "$korvane" ] || { echo "no program at $korvane: build it first" >&2; exit 1; }

# take_pictures SCALE SCHEME: one run of the program on an X server of its
# own, in a subshell so that each session is stopped when it is done.
take_pictures() (
  scale=$1 scheme=$2
  suffix=""
  [ "$scale" = 1 ] || suffix="-scale$scale"
  [ "$scheme" = standard ] || suffix="$suffix-$scheme"

  source "$top/tests/e2e/xsession.sh"
  xsession_start "$((1280 * scale))x$((900 * scale))x24"
  export QT_SCALE_FACTOR=$scale
  if [ "$scheme" = dark ]; then
    # A GNOME desktop that prefers dark windows, with its usual font.
    export XDG_CONFIG_HOME=$XSESSION_DIR/config
    mkdir -p "$XDG_CONFIG_HOME/gtk-3.0"
    printf '[Settings]\ngtk-application-prefer-dark-theme=1\ngtk-font-name=DejaVu Sans 11\n' \
      >"$XDG_CONFIG_HOME/gtk-3.0/settings.ini"
    export QT_QPA_PLATFORMTHEME=gtk3
  fi

  "$korvane" &
  XSESSION_PIDS+=($!)

  shot() { import -silent -window "$1" "$top/docs/$2$suffix.png"; }
  # Clicks at a point given in the window's logical pixels.
  click() { xdotool mousemove --window "$1" $(($2 * scale)) $(($3 * scale)) click 1; }

  splash=$(wait_for_window_where is_splash 10) || fail "no splash"
  sleep 0.3
  shot "$splash" splash
  tally=$(wait_for_window Korvane 10) || fail "no tally sheet"
  sleep 0.3
  eval "$(xdotool getwindowgeometry --shell "$tally")"
  menu=$((HEIGHT / scale - 305)) # the menu bar sits above the 305 pixel client area

  # Lower arrows of a few spinners: 1st Serve Good (S2), 1st Serve Faults (S3),
  # 2nd Serve Good (S6), Enforced Error (SG1), Winner (SW3).
  for i in 1 2 3 4 5 6 7 8 9; do click "$tally" 16 $((menu + 48 + 40 + 13)); done
  for i in 1 2 3 4; do click "$tally" 16 $((menu + 112 + 13)); done
  for i in 1 2 3; do click "$tally" 16 $((menu + 184 + 13)); done
  for i in 1 2; do click "$tally" 256 $((menu + 64 + 13)); done
  for i in 1 2 3; do click "$tally" 256 $((menu + 224 + 13)); done
  # An ace typed into its box.
  click "$tally" 40 $((menu + 48 + 16 + 9))
  xdotool key ctrl+a type 2
  sleep 0.3
  shot "$tally" tally-sheet

  # File, View Summary.
  click "$tally" 18 $((menu / 2))
  sleep 0.3
  xdotool mousemove --window "$tally" $((40 * scale)) $(((menu + 12) * scale)) click 1
  page=$(wait_for_window Form2 10) || fail "no summary page"
  xdotool windowmove "$page" $((520 * scale)) $((40 * scale))
  sleep 0.5
  shot "$page" summary-page
)

for scale in "${scales[@]}"; do
  take_pictures "$scale" standard
  [ "$scale" != 1 ] || take_pictures 1 dark
done
echo "pictures written to $top/docs"
