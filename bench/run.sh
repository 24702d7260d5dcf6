#!/usr/bin/env bash
# Runs every benchmark: the Google Benchmark programs built from bench/*_bench.cpp and the timed
# scripts bench/*_bench.sh. Usage: bench/run.sh BUILD-DIR
set -uo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$build" && pwd)
status=0
# Lines that say nothing about this project, once per program: Debian's benchmark library was
# compiled without NDEBUG and says so, and Qt's offscreen platform cannot raise a window.
quiet() {
  sed -e '/^\*\*\*WARNING\*\*\* Library was built as DEBUG/d' \
      -e '/This plugin does not support raise()/d'
}
echo "(the benchmark library's \"built as DEBUG\" banner and Qt's offscreen \"raise()\" notice are left out)"
for prog in "$build"/bench/*_bench; do
  [ -x "$prog" ] || continue
  echo "== $(basename "$prog")"
  "$prog" --benchmark_min_time=0.2 2>&1 | quiet || status=1
done
for script in "$here"/*_bench.sh; do
  [ -f "$script" ] || continue
  echo "== $(basename "$script")"
  bash "$script" "$build" 2>&1 | quiet || status=1
done
exit $status
