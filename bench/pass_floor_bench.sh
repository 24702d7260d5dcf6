#!/usr/bin/env bash
# The silent grading pass against its floors, measured in the same run (bench/pass_floor.cpp):
#  - 1 question against a QCoreApplication that opens SQLite (goal: under 1.5 times), and against
#    the same with one UPDATE;
#  - 10,000 questions against the pass's own rows written as plain SQL in four transactions
#    (goal: under 1.5 times, and under 0.5 s on a quiet machine);
#  - peak memory of the 10,000-question pass against that floor's (goal: under 1.3 times).
# Each run works on a fresh copy of the paper; the runs of floors and passes alternate; times are
# medians (wall and processor time; the verdicts use processor time, which a busy machine does not
# distort), memory the largest resident set.
# Usage: bench/pass_floor_bench.sh BUILD-DIR [RUNS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
here=$(cd "$(dirname "$0")/.." && pwd)
floor=$build/bench/pass_floor
[ -x "$floor" ] || { echo "pass_floor_bench: $floor not built" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ticket=4112999999010001

"$build/tools/nvscore-sample" build "$here/samples/exam" "$work/exam" >/dev/null
root=$work/exam
source "$here/bench/paper.sh"

export -n DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM 2>/dev/null || true
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

# "wall-ms cpu-ms kB" of one command on a fresh copy of paper n: wall and processor (user + system)
# milliseconds, to the microsecond (bench/measure_run.py), and peak resident set.
measure() {
    local n=$1; shift
    rm -rf "$work/run" "$work/ks"
    cp -r "$work/paper$n" "$work/run"
    mkdir -p "$work/ks"
    /usr/bin/python3 "$here/bench/measure_run.py" "$work/rss" "$@" >/dev/null 2>&1 ||
        { echo "pass_floor_bench: failed: $*" >&2; exit 1; }
    cat "$work/rss"
}
# The program folder is exported rather than set through env(1): env's own start (about 4 ms of
# processor time and 120 page faults here) would otherwise be counted as the pass's, since env
# becomes the pass in the same process. The floors do not read it.
export NVSCORE_PROGRAM_DIR=$root/bin
pass=("$build/app/nvscore" "0,$work/ks,$work/run,$ticket,1")

# The five commands are measured in rounds, each round running every one of them once, so that a
# machine whose speed drifts during the bench slows floors and passes alike.
# "wall cpu kB" of the command named NAME are appended to $work/NAME.
round() {
    measure 1 "$floor" start "$work/run/analysis.mdb" >>"$work/start"
    measure 1 "$floor" update "$work/run/analysis.mdb" >>"$work/update"
    measure 1 "${pass[@]}" >>"$work/one"
    measure 10000 "$floor" rows "$work/run/analysis.mdb" "$work/run/pbase.mdb" >>"$work/rows"
    measure 10000 "${pass[@]}" >>"$work/big"
}

# Median wall and processor milliseconds and largest kB of one command's measurements.
series() {
    echo "$(awk '{print $1}' "$work/$1" | median) $(awk '{print $2}' "$work/$1" | median)" \
        "$(awk '{print $3}' "$work/$1" | sort -n | tail -1)"
}

ratio() { awk -v a="$1" -v b="$2" -v f="$3" 'BEGIN { printf "%.2f (goal < %s): %s\n", a / b, f, (a < f * b) ? "met" : "missed" }'; }

make_paper 1
make_paper 10000
for _ in $(seq "$runs"); do round; done
read -r start_ms start_cpu _ < <(series start)
read -r update_ms update_cpu _ < <(series update)
read -r one_ms one_cpu _ < <(series one)
read -r rows_ms rows_cpu rows_kb < <(series rows)
read -r big_ms big_cpu big_kb < <(series big)

printf 'floor: Qt + SQLite start %.1f ms (%.1f ms cpu), with one UPDATE %.1f ms (%.1f ms cpu)\n' \
    "$start_ms" "$start_cpu" "$update_ms" "$update_cpu"
printf 'floor: 10,000 rows as plain SQL %.1f ms (%.1f ms cpu), %d kB\n' "$rows_ms" "$rows_cpu" "$rows_kb"
printf 'nvscore: 1 question %.1f ms (%.1f ms cpu); 10,000 questions %.1f ms (%.1f ms cpu), %d kB (medians of %d)\n' \
    "$one_ms" "$one_cpu" "$big_ms" "$big_cpu" "$big_kb" "$runs"
printf '1 question / start floor (cpu) = '; ratio "$one_cpu" "$start_cpu" 1.5
printf '1 question / one-UPDATE floor (cpu) = '; ratio "$one_cpu" "$update_cpu" 1.5
printf '10,000 questions / SQL floor (cpu) = '; ratio "$big_cpu" "$rows_cpu" 1.5
printf '10,000 questions / 500 ms (wall, meaningful on a quiet machine) = '; ratio "$big_ms" 500 1
printf 'peak memory, 10,000 / SQL floor = '; ratio "$big_kb" "$rows_kb" 1.3
