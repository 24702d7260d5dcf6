#!/usr/bin/env bash
# Start-up time of nvscore up to the opened grading database: a normal command line on a tiny
# SQLite analysis.mdb whose field 6 is not a switch, so the run ends right after analysis.mdb is
# opened (through the logged start-up error) instead of grading. Prints the mean in milliseconds.
# Usage: bench/startup_bench.sh BUILD-DIR [RUNS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-20}
bin="$build/app/nvscore"
[ -x "$bin" ] || { echo "startup_bench: $bin not built" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/ncre/prog" "$work/ks" "$work/pf"
sqlite3 "$work/pf/analysis.mdb" "create table tbl_account(C_ID text);"
line="0,$work/ks,$work/pf,4112999999010001,1,not-a-switch"

run_once() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM NVSCORE_PROGRAM_DIR="$work/ncre/prog" \
    "$bin" "$line" >/dev/null 2>&1 || true
}

run_once # warm the caches
total=0
for ((i = 0; i < runs; i++)); do
  start=$(date +%s%N)
  run_once
  end=$(date +%s%N)
  total=$((total + end - start))
done
mean_us=$((total / runs / 1000))
printf 'startup to analysis.mdb open: mean %d.%03d ms over %d runs\n' $((mean_us / 1000)) $((mean_us % 1000)) "$runs"
