#!/usr/bin/env bash
# Windows-operation questions graded through the grader program winping, as a whole silent pass
# (nvscore with field 1 = 0): a paper of 20 choice questions and 20 Windows-operation questions of
# 10 items each (half of them done in the student folder) against the same paper with the
# operation questions left out. Prints the ratio, the cost of one Windows-operation question, the
# part of it that is the grading pass's fixed 100 ms pause after every grader, and what is left:
# the cost of one grader start (goal: under 10 ms). For comparison, winping started directly.
# Usage: bench/winping_bench.sh BUILD-DIR [RUNS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap '[ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT; [ -n "${KEEP_WORK:-}" ] && echo "work: $work" >&2
ticket=4112999999010001
questions=20
items=10
pause_ms=100

"$build/tools/nvscore-sample" build "$here/samples/exam" "$work/exam" >/dev/null
root=$work/exam
cp "$build/tools/winping" "$root/bin/"

# The student folder: of question q's folders Q<q>\D1 .. D<items>, the odd ones exist.
mkdir -p "$work/ks0"
for q in $(seq $questions); do
    for k in $(seq 1 2 $items); do mkdir -p "$work/ks0/Q$q/D$k"; done
done

# Convention of question q: "#<items>" then "md #\Q<q>\D<k> 1" for every item.
convention() {
    local q=$1 text="'#$items'"
    for k in $(seq $items); do text="$text || char(13, 10) || 'md #\\Q$q\\D$k 1'"; done
    echo "$text"
}

# Paper "with": 20 choice and 20 Windows-operation questions; paper "without": the choice ones.
make_paper() {
    local kind=$1 dir=$work/paper-$1
    rm -rf "$dir"
    cp -r "$root/$ticket" "$dir"
    {
        echo "delete from tbl_AnalysisPaper; delete from tbl_Account; delete from tbl_encrypt;"
        for q in $(seq $questions); do
            echo "insert into tbl_AnalysisPaper (I_QuestionNo, I_TypeID, S_Score, S_GetScore, M_TopicAns, M_StudentAnswer) values ($q, 1, 2, 0, '2', '2');"
        done
        if [ "$kind" = with ]; then
            for q in $(seq $questions); do
                echo "insert into tbl_AnalysisPaper (I_QuestionNo, I_TypeID, S_Score, S_GetScore, M_TopicAns, M_StudentAnswer) values ($((q + questions)), 4, 10, 0, $(convention $q), NULL);"
            done
        fi
        echo "insert into tbl_Account (I_QuestionNo, I_TypeID, I_Distin, I_RecNo, I_Difficult) select I_QuestionNo, I_TypeID, 1, I_QuestionNo, 1 from tbl_AnalysisPaper;"
    } | sqlite3 "$dir/analysis.mdb"
}

time_pass() {
    local kind=$1 dir=$work/run
    rm -rf "$dir" "$work/ks"
    cp -r "$work/paper-$kind" "$dir"
    cp -r "$work/ks0" "$work/ks"
    local start end
    start=$(date +%s%N)
    NVSCORE_PROGRAM_DIR=$root/bin "$build/app/nvscore" "0,$work/ks,$dir,$ticket,1" >/dev/null 2>&1
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}

median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

make_paper with
make_paper without
with=$(for _ in $(seq "$runs"); do time_pass with; done | median)
without=$(for _ in $(seq "$runs"); do time_pass without; done | median)

# The graded scores must be the half of every question: 5 of 10.
time_pass with >/dev/null
half=$(sqlite3 "$work/run/analysis.mdb" "select count(*) from tbl_AnalysisPaper where I_TypeID = 4 and S_GetScore = '5'")
[ "$half" = "$questions" ] || { echo "winping graded $half of $questions questions to 5 of 10" >&2; exit 1; }

# winping alone: the same 20 conventions, started directly with the grader's argument text (the
# texts are made first, so only the starts are timed).
texts=()
for q in $(seq $questions); do
    text="$work/ks\\\`#$items"
    for k in $(seq $items); do text="$text"$'\r\n'"md #\\Q$q\\D$k 1"; done
    texts+=("$text\`10\`2026/1/1\`2026/1/1")
done
direct() {
    local start end
    start=$(date +%s%N)
    for text in "${texts[@]}"; do
        NVSCORE_PROGRAM_DIR=$work "$build/tools/winping" "$text"
    done
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}
rm -rf "$work/ks" && cp -r "$work/ks0" "$work/ks"
alone=$(for _ in $(seq "$runs"); do direct; done | median)

awk -v w="$with" -v wo="$without" -v n="$questions" -v p="$pause_ms" -v a="$alone" -v r="$runs" 'BEGIN {
    printf "silent pass, %d choice questions:                      %6d ms (median of %d)\n", n, wo, r
    printf "silent pass, the same with %d Windows-operation questions: %6d ms\n", n, w
    printf "ratio with / without: %.2f\n", w / wo
    per = (w - wo) / n
    printf "per Windows-operation question: %.1f ms, of which %d ms the pause after every grader\n", per, p
    start = per - p
    printf "per grader start (question cost without the pause): %.1f ms (goal < 10): %s\n", start, (start < 10) ? "met" : "missed"
    printf "winping started directly: %.1f ms per run\n", a / n
}'
/bin/true # warm
t0=$(date +%s%N); for _ in $(seq $questions); do /bin/true; done; t1=$(date +%s%N)
awk -v t=$(((t1 - t0) / 1000)) -v n="$questions" 'BEGIN { printf "a bare process start (/bin/true) on this machine: %.1f ms\n", t / n / 1000 }'
