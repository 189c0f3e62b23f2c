#!/usr/bin/env bash
# Runs the test suites again and again on a busy machine and says which tests
# failed, and how often: a test whose verdict depends on timing or load shows
# up here long before it fails someone's CI run.
#
#   scripts/stress-tests.sh [ROUNDS [SUITE...]]    # default: 5 rounds of linux asan windows
#
# SUITE is linux (build/), asan (build-asan/) or windows (build-windows/,
# under Wine); each is built first as scripts/test.sh builds it. Every round
# runs each suite's ctest with as many jobs as there are processors, while
# KORVANE_STRESS_LOAD (default 2) processes beside it keep the processors
# busy, as the Windows Qt build does beside the tests in a first
# scripts/test.sh. The output of each suite's rounds is kept in
# KORVANE_STRESS_LOGS (default build-stress/). Exit status 1 when any test
# failed in any round.
#
# Not part of scripts/test.sh: it takes as long as ROUNDS test runs. Use it
# after changing a test, the test support or anything that waits.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=scripts/suites.sh
. "$top/scripts/suites.sh"

rounds=${1:-5}
[[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [ROUNDS [linux|asan|windows ...]]" >&2; exit 64; }
(($# == 0)) || shift
suites=("$@")
((${#suites[@]})) || suites=(linux asan windows)
for suite in "${suites[@]}"; do suite_default_dir "$suite" >/dev/null; done
load=${KORVANE_STRESS_LOAD:-2}
logs=${KORVANE_STRESS_LOGS:-$top/build-stress}
mkdir -p "$logs"

"$top/scripts/install-deps.sh" test
if [[ " ${suites[*]} " == *" windows "* ]]; then
  "$top/scripts/install-deps.sh" windows-test
fi

for suite in "${suites[@]}"; do
  echo "== building $suite"
  suite_build "$suite" "$(suite_default_dir "$suite")" >"$logs/build-$suite.log" 2>&1 || {
    tail -n 30 "$logs/build-$suite.log" >&2
    echo "$0: $suite does not build; the whole log is $logs/build-$suite.log" >&2
    exit 1
  }
done

# The load: processes that only spin, at the tests' own priority and in
# their scheduling group, so the tests get no more of the processors than
# they would beside a build.
load_pids=()
stop_load() {
  local pid
  for pid in "${load_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${load_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap stop_load EXIT
for ((i = 0; i < load; ++i)); do
  bash -c 'while :; do :; done' &
  load_pids+=($!)
done

declare -A failures=()
for ((round = 1; round <= rounds; ++round)); do
  for suite in "${suites[@]}"; do
    dir=$(suite_default_dir "$suite")
    failed_list=$dir/Testing/Temporary/LastTestsFailed.log
    rm -f "$failed_list"
    log=$logs/round-$round-$suite.log
    started=$SECONDS
    status=0
    suite_test "$suite" "$dir" >"$log" 2>&1 || status=$?
    summary=$(grep -E '^[0-9]+% tests passed' "$log" || echo "ctest ended with status $status")
    echo "round $round of $rounds, $suite: $summary ($((SECONDS - started)) s)"
    if [ -f "$failed_list" ]; then
      while IFS=: read -r _ name; do
        key="$suite $name"
        failures[$key]=$((${failures[$key]:-0} + 1))
      done <"$failed_list"
    elif ((status != 0)); then
      key="$suite (the run itself: see its log)"
      failures[$key]=$((${failures[$key]:-0} + 1))
    fi
  done
done

echo
if ((${#failures[@]} == 0)); then
  echo "No test failed in $rounds rounds of ${suites[*]} beside $load busy processes."
  exit 0
fi
echo "Failed at least once in $rounds rounds beside $load busy processes (logs in $logs):"
for key in "${!failures[@]}"; do
  printf '  %-60s %d of %d\n' "$key" "${failures[$key]}" "$rounds"
done | sort
exit 1
