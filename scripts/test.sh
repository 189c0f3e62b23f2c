#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a normal
# build in build/, and one under AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/. Between the two, the code is
# checked for formatting and by clang-tidy, and the Debian
# package is made and checked: by lintian and appstreamcli
# (tests/install/package.sh), built twice to the same bytes
# (tests/install/reproducible.sh), installed, started and removed again on
# this machine (tests/install/deb.sh; skipped without root or passwordless
# sudo) and on a clean Debian 12 root (tests/install/clean-system.sh; skipped
# without root or without the Debian archive). Then the Windows program is
# built and tested under Wine (scripts/test-windows.sh). Last, the figures
# fuzzer runs for a bounded time. Needs no display: the tests start their own X server,
# window manager and print service, and stop them again.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc)

"$top/scripts/install-deps.sh" test

# The Windows program's Qt takes a quarter of an hour to build on a machine
# that has never built it. It builds at the lowest priority while the Linux
# tests run, which leave the processors idle much of the time; the Windows
# tests further down wait for it (its lock), or find it built before.
"$top/scripts/install-deps.sh" windows
qt_log=$(mktemp "${TMPDIR:-/tmp}/korvane-qt-build.XXXXXX")
setsid nice -n 19 "$top/scripts/build-windows-qt.sh" >/dev/null 2>"$qt_log" &
qt_build=$!
stop_qt_build() {
  kill -- -"$qt_build" 2>/dev/null || true
  wait "$qt_build" 2>/dev/null || true
  rm -f "$qt_log"
}
trap stop_qt_build EXIT

build_and_test() {
  local dir=$1
  shift
  cmake -S "$top" -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs"
}

echo "== build and tests"
build_and_test "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo

echo "== code health: formatting and clang-tidy"
"$top/scripts/check-code.sh" "$top/build"

echo "== the Debian package: lintian, appstreamcli, its files"
"$top/tests/install/package.sh" "$top/build"

echo "== the Debian package, built twice from the same commit"
"$top/tests/install/reproducible.sh"

echo "== the Debian package, installed, started and removed again"
"$top/tests/install/deb.sh" "$top/build"

echo "== the Debian package on a clean Debian 12 root"
"$top/tests/install/clean-system.sh" "$top/build"

echo "== build and tests under AddressSanitizer and UndefinedBehaviorSanitizer"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:fast_unwind_on_malloc=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS=suppressions=$top/tests/lsan.supp \
  build_and_test "$top/build-asan" -DCMAKE_BUILD_TYPE=Debug -DKORVANE_SANITIZE=ON -DKORVANE_BENCHMARKS=OFF

echo "== the Windows program: built, and tested under Wine"
if ! wait "$qt_build"; then
  # Built again in the foreground below, where its error shows.
  echo "Qt for Windows did not build in the background:" >&2
  tail -n 20 "$qt_log" >&2
fi
"$top/scripts/test-windows.sh" "$top/build-windows"

echo "== fuzzing the figures"
FUZZ_BUILD_DIR="$top/build-fuzz" "$top/scripts/fuzz.sh" "${KORVANE_FUZZ_SECONDS:-120}"
