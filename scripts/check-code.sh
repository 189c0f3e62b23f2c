#!/usr/bin/env bash
# Code health: every C++ file formatted as .clang-format says, and the
# program's own code clean under the checks in .clang-tidy. Needs a
# configured build for the compile commands.
#
#   scripts/check-code.sh [BUILD_DIR]        (default build/)
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$top/build}
cd "$top"

echo "== format"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

echo "== clang-tidy"
[ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json: configure first" >&2; exit 2; }
# The Windows side of each seam is not in a Linux build's compile commands.
git ls-files -z 'app/*.cpp' 'tally/*.cpp' 'summary/*.cpp' 'ui/*.cpp' ':!*_windows.cpp' |
    xargs -0 -n 4 -P "$(nproc)" clang-tidy -p "$build" --quiet 2>&1 |
    { grep -vE '^[0-9]+ warnings? generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter|^$' || true; } |
    tee "$build/clang-tidy.log"
if grep -qE 'warning:|error:' "$build/clang-tidy.log"; then
    echo "clang-tidy found the above" >&2
    exit 1
fi
echo "clean"
