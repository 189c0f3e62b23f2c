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
# shellcheck source=scripts/suites.sh
. "$top/scripts/suites.sh"

"$top/scripts/install-deps.sh" test

# The Windows program's Qt takes a quarter of an hour to build on a machine
# that has never built it. It builds at the lowest priority while the Linux
# tests run, which leave the processors idle much of the time; the Windows
# tests further down wait for it (its lock), or find it built before.
#
# The build is a process group of its own, so that it can be stopped as a
# whole, but stays in this session: the kernel's scheduler gives every
# session (autogroup) an equal share of the processors whatever its
# processes' niceness, so a build in a session of its own would take half of
# them from the tests.
"$top/scripts/install-deps.sh" windows
qt_log=$(mktemp "${TMPDIR:-/tmp}/korvane-qt-build.XXXXXX")
set -m
nice -n 19 "$top/scripts/build-windows-qt.sh" >/dev/null 2>"$qt_log" </dev/null &
qt_build=$!
set +m
# A failed test does not throw the Qt build away: the run waits for it to
# finish into its cache, so the next run does not pay for it again. Only an
# interruption stops it.
finish_qt_build() {
  local status=$?
  if kill -0 "$qt_build" 2>/dev/null; then
    echo "The run failed; waiting for the Windows Qt build to finish into its cache (its log: $qt_log)." >&2
    wait "$qt_build" 2>/dev/null || true
  fi
  rm -f "$qt_log"
  exit "$status"
}
stop_qt_build() {
  trap - EXIT
  kill -- -"$qt_build" 2>/dev/null || true
  wait "$qt_build" 2>/dev/null || true
  rm -f "$qt_log"
  exit 130
}
trap finish_qt_build EXIT
trap stop_qt_build INT TERM HUP

build_and_test() {
  suite_build "$1" "$(suite_default_dir "$1")"
  suite_test "$1" "$(suite_default_dir "$1")"
}

echo "== build and tests"
build_and_test linux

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
build_and_test asan

echo "== the Windows program: built, and tested under Wine"
if ! wait "$qt_build" 2>/dev/null; then
  # Built again in the foreground below, where its error shows.
  echo "Qt for Windows did not build in the background:" >&2
  tail -n 20 "$qt_log" >&2
fi
"$top/scripts/test-windows.sh" "$top/build-windows"

echo "== fuzzing the figures"
FUZZ_BUILD_DIR="$top/build-fuzz" "$top/scripts/fuzz.sh" "${KORVANE_FUZZ_SECONDS:-120}"
