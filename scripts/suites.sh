# shellcheck shell=bash
# The three test suites and how each is built and run: `linux` (build/), the
# same under AddressSanitizer and UndefinedBehaviorSanitizer (`asan`,
# build-asan/), and the Windows program under Wine (`windows`,
# build-windows/). scripts/test.sh builds and runs each once;
# scripts/stress-tests.sh runs them again and again under load. Sourced;
# needs `top`, the checkout.

# What the sanitizer build's programs run with, at build time (the icon
# tool) as in the tests.
suite_sanitizer_env=(
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:fast_unwind_on_malloc=0
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  "LSAN_OPTIONS=suppressions=$top/tests/lsan.supp"
)

# The folder a suite is built in, unless the caller names another.
suite_default_dir() {
  case $1 in
    linux) echo "$top/build" ;;
    asan) echo "$top/build-asan" ;;
    windows) echo "$top/build-windows" ;;
    *) echo "no suite $1 (linux, asan, windows)" >&2; return 64 ;;
  esac
}

# suite_build SUITE DIR: configures and builds it.
suite_build() {
  local suite=$1 dir=$2 jobs
  jobs=$(nproc)
  case $suite in
    linux)
      cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
      cmake --build "$dir" -j"$jobs"
      ;;
    asan)
      env "${suite_sanitizer_env[@]}" cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DKORVANE_SANITIZE=ON -DKORVANE_BENCHMARKS=OFF
      env "${suite_sanitizer_env[@]}" cmake --build "$dir" -j"$jobs"
      ;;
    windows)
      "$top/scripts/build-windows.sh" "$dir"
      ;;
    *) suite_default_dir "$suite" ;;
  esac
}

# suite_test SUITE DIR [CTEST_OPTION...]: runs its tests; the Windows ones
# in a private Wine desktop (tests/support/with-wine.sh), which a test that
# needs a print service or a prefix of its own starts another one inside.
suite_test() {
  local suite=$1 dir=$2
  shift 2
  local ctest=(ctest --test-dir "$dir" --output-on-failure -j"$(nproc)" "$@")
  case $suite in
    linux) "${ctest[@]}" ;;
    asan) env "${suite_sanitizer_env[@]}" "${ctest[@]}" ;;
    windows) "$top/tests/support/with-wine.sh" -- "${ctest[@]}" ;;
    *) suite_default_dir "$suite" ;;
  esac
}
