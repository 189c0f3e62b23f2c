#!/usr/bin/env bash
# Builds the figures library's fuzzer with clang and runs it for a bounded
# time. Exits non-zero when the fuzzer finds a crash, a sanitizer report or a
# broken invariant; the input that did it is left in the build's artifacts/.
#
#   scripts/fuzz.sh [SECONDS]       (default 60)
#   FUZZ_BUILD_DIR=/some/dir scripts/fuzz.sh
set -euo pipefail

seconds="${1:-60}"
case "$seconds" in
  ''|*[!0-9]*) echo "usage: $0 [SECONDS]" >&2; exit 2 ;;
esac

source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${FUZZ_BUILD_DIR:-/tmp/build-fuzz}"

CXX=clang++ cmake -S "$source_dir" -B "$build_dir" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORVANE_WIDGETS=OFF -DBUILD_TESTING=OFF -DKORVANE_BENCHMARKS=OFF -DKORVANE_FUZZ=ON
cmake --build "$build_dir" --target fuzz_summary -j"$(nproc)"

# libFuzzer adds what it learns to its first corpus folder; keep the seeds
# in the tree untouched and let each run grow its own copy.
work_corpus="$build_dir/corpus"
artifacts="$build_dir/artifacts"
rm -rf "$work_corpus"
mkdir -p "$work_corpus" "$artifacts"
cp "$source_dir"/fuzz/corpus/* "$work_corpus"/

# -timeout catches an input that takes seconds (quadratic work on a long
# text); -max_len lets texts grow long enough to matter.
"$build_dir/fuzz/fuzz_summary" \
  -max_total_time="$seconds" \
  -timeout=10 \
  -max_len=16384 \
  -artifact_prefix="$artifacts/" \
  -print_final_stats=1 \
  "$work_corpus"
