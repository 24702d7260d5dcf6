#!/usr/bin/env bash
# Runs the fuzz targets of the sanitizer build one after the other, each for SECONDS seconds, at a
# low priority: `scripts/fuzz.sh BUILD SECONDS [NAME...]` (all targets when no name is given).
# Each target starts from its committed seeds (fuzz/corpus/<name>) and the inputs of crashes found
# and fixed (fuzz/regressions/<name>); what it learns stays in BUILD/fuzz-corpus/<name> for the next
# run. A crash, a leak or undefined behaviour leaves its input in BUILD/fuzz-artifacts/<name>/ and
# the log in BUILD/fuzz-logs/<name>.log, and makes the whole run fail. Prints the executions and
# seconds of every target.
set -uo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 BUILD SECONDS [NAME...]" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
seconds=$2
shift 2
src=$(cd "$(dirname "$0")/.." && pwd)
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in "$src"/fuzz/*_fuzz.cpp; do
    n=$(basename "$f" .cpp)
    names+=("${n%_fuzz}")
  done
fi

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$src/tests/sanitizer/lsan.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen

failed=0
printf '%-18s %8s %12s %s\n' target seconds executions result
for name in "${names[@]}"; do
  program="$build/fuzz/nv_fuzz_$name"
  if [ ! -x "$program" ]; then
    echo "$name: $program is missing (make fuzz builds it)" >&2
    failed=1
    continue
  fi
  work="$build/fuzz-corpus/$name"
  artifacts="$build/fuzz-artifacts/$name"
  log="$build/fuzz-logs/$name.log"
  mkdir -p "$work" "$artifacts" "$(dirname "$log")"
  seeds=("$src/fuzz/corpus/$name")
  [ -d "$src/fuzz/regressions/$name" ] && seeds+=("$src/fuzz/regressions/$name")
  # The Access files are too large to commit twice: the import's test fixture is the seed.
  [ "$name" = jet_import ] && cp -n "$src/tests/fixtures/jet/DateTestDatabase.mdb" "$work/"
  start=$(date +%s)
  nice -n 10 "$program" -max_total_time="$seconds" -print_final_stats=1 -timeout=30 \
    -rss_limit_mb=3072 -artifact_prefix="$artifacts/" "$work" "${seeds[@]}" >"$log" 2>&1
  rc=$?
  took=$(($(date +%s) - start))
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ $rc -eq 0 ]; then result=clean; else result="FAILED (exit $rc, see $log)"; failed=1; fi
  printf '%-18s %8s %12s %s\n' "$name" "$took" "${runs:-?}" "$result"
done
exit $failed
