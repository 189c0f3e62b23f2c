#!/usr/bin/env bash
# Makes the pictures of the Windows program in docs/: korvane.exe under Wine
# on a private Windows desktop (tests/support/with-wine.sh), the splash, the
# tally sheet with some counts and the summary page, each cropped to the
# window itself (what Windows draws: menu bar and client area; without the
# window manager's title bar and border, which are not Windows' own), as
# the Linux pictures are.
#
#   scripts/screenshots-windows.sh [BUILD_DIR]     (default build-windows/)
#
# Writes docs/windows-splash.png, docs/windows-tally-sheet.png and
# docs/windows-summary-page.png.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$top/build-windows}
korvane=$(cd "$build" 2>/dev/null && pwd)/korvane.exe
[ -f "$korvane" ] || { echo "no program at $build/korvane.exe: build it first (scripts/build-windows.sh)" >&2; exit 1; }

# The pictures are taken in a Wine desktop of their own.
if [ "${2:-}" != --in-wine ]; then
  exec "$top/tests/support/with-wine.sh" -- "$0" "$build" --in-wine
fi

# shellcheck source=tests/windows/winsession.sh
source "$top/tests/windows/winsession.sh"

shot() { import -silent -window "$1" "$top/docs/windows-$2.png"; }

start_program
splash=$(wait_for_window_where is_wine_splash "$WAIT") || fail "no splash"
sleep 0.3
shot "$splash" splash

wait_for_tally
activate "$tally"
# A few counts on the spinners' lower arrows, and an ace typed into its box,
# as in the Linux pictures.
lower_arrow S2 9
lower_arrow S3 4
lower_arrow S6 3
lower_arrow SG1 2
lower_arrow SW3 3
type_into t1 2
sleep 0.3
shot "$tally" tally-sheet

view_summary
# Clear of the tally sheet, and active as it opens, with the focus in the
# first box: of a few pictures, the one taken while the text cursor was off
# (the least ink in that box).
side_by_side
activate "$page"
least=2
for i in 1 2 3 4 5 6; do
  import -silent -window "$page" "$XSESSION_DIR/page-$i.png"
  ink=$(convert "$XSESSION_DIR/page-$i.png" -crop "45x15+10+$((page_menu + 82))" -colorspace gray \
    -threshold 50% -negate -format '%[fx:mean]' info:)
  if awk -v a="$ink" -v b="$least" 'BEGIN { exit !(a < b) }'; then
    least=$ink
    cp "$XSESSION_DIR/page-$i.png" "$top/docs/windows-summary-page.png"
  fi
  sleep 0.2
done

choose "$tally" "$tally_menu" 18 2 2 "File, Exit"
program_ends_with 0 "File, Exit"
echo "pictures written to $top/docs"
