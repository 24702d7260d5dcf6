#!/usr/bin/env bash
# The silent grading pass as a whole process (nvscore with field 1 = 0) on generated papers of 0
# (bare start-up), 10, 100 and 1,000 choice questions. Each run grades a fresh copy of the paper;
# the median of the runs is reported, with the two goals: 100 questions under twice the bare
# start-up, 1,000 questions under ten times 100.
# Usage: bench/grading_pass_bench.sh BUILD-DIR [RUNS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ticket=4112999999010001

"$build/tools/nvscore-sample" build "$here/samples/exam" "$work/exam" >/dev/null
root=$work/exam

source "$here/bench/paper.sh"

# Milliseconds of one silent pass over a fresh copy of paper n (with "again": a second pass over
# the same copy, as a regrade finds it, question-order copies in place).
time_pass() {
    local n=$1 dir=$work/run
    if [ "${2:-}" != again ]; then
        rm -rf "$dir" "$work/ks"
        cp -r "$work/paper$n" "$dir"
        mkdir -p "$work/ks"
    fi
    local start end
    start=$(date +%s%N)
    NVSCORE_PROGRAM_DIR=$root/bin "$build/app/nvscore" "0,$work/ks,$dir,$ticket,1" >/dev/null 2>&1
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}

declare -A ms
for n in 0 10 100 1000; do
    make_paper "$n"
    ms[$n]=$(for _ in $(seq "$runs"); do time_pass "$n"; done | median)
    again=$(for _ in $(seq "$runs"); do time_pass "$n" >/dev/null; time_pass "$n" again; done | median)
    printf 'silent pass, %4d questions: %6d ms fresh paper, %6d ms regrade (medians of %d)\n' \
        "$n" "${ms[$n]}" "$again" "$runs"
done

verdict() { awk -v a="$1" -v b="$2" -v f="$3" 'BEGIN { printf "%.2f (goal < %s): %s\n", a / b, f, (a < f * b) ? "met" : "missed" }'; }
printf '100 questions / bare start-up = '; verdict "${ms[100]}" "${ms[0]}" 2
printf '1000 questions / 100 questions = '; verdict "${ms[1000]}" "${ms[100]}" 10
