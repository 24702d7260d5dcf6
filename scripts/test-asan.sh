#!/usr/bin/env bash
# Builds and runs the test suite of the sanitizer build (AddressSanitizer, UndefinedBehaviorSanitizer
# and LeakSanitizer, with the suppressions of tests/sanitizer/lsan.supp for third-party libraries):
# `scripts/test-asan.sh BUILD [all|ci] [JOBS]`.
#   all  every test;
#   ci   what .ci/run can afford next to `make test` on 2 cores: the end-to-end tests (the whole
#        program and its tools on the sample exam, label e2e) and the replay of every fuzz
#        target's seeds and regression inputs (label fuzz). Only the program, its tools and these
#        tests are built; the test programs of the other folders (about 90 sources more) are not.
# Every program the tests start (nvscore, its tools, the grader programs) is built the same way
# and reports to standard error, which fails the test that started it.
set -euo pipefail
build=$1
subset=${2:-all}
jobs=${3:-$(nproc)}
src=$(cd "$(dirname "$0")/.." && pwd)

case "$subset" in
  all) targets=(all); labels=() ;;
  ci) targets=(nv_e2e_tests nv_fuzzers); labels=(-L '^(e2e|fuzz)$') ;;
  *) echo "usage: $0 BUILD [all|ci] [JOBS]" >&2; exit 2 ;;
esac
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

# halt_on_error: the first report ends the program, so a test cannot pass over it.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$src/tests/sanitizer/lsan.supp:print_suppressions=0"
cd "$build"
ctest --output-on-failure -j "$jobs" --timeout 900 "${labels[@]}"
