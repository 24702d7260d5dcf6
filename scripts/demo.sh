#!/usr/bin/env bash
# Grades the sample exam once: builds it into a work folder, runs nvscore on the plain paper as
# the exam client would (report switch on, hand-in mode), and shows the summary and the logs.
# With a display (DISPLAY or WAYLAND_DISPLAY set) the score report window opens and the run waits
# until it is closed; without one the run is silent and hands in at once.
# Usage: scripts/demo.sh BUILD-DIR [WORK-DIR]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")/.." && pwd)
work=${2:-$build/demo}
ticket=4112999999010001
# The hand-in text samples/EXPECTED.md gives for this paper (level 1 | level 2 | total).
expected='30.6|42.|72.6'

rm -rf "$work"
mkdir -p "$work"
"$build/bin/nvscore-sample" build "$here/samples/exam" "$work/exam" >/dev/null
root=$work/exam
ks=$root/$ticket.bak
pf=$root/$ticket

echo "Sample exam built in $root"
echo "Grading ticket $ticket (24 questions, full mark 112) ..."
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo
    echo "The score report window opens on the display. Click a question in the list to see its"
    echo "text, options and error information. Close the window with its close box (or the"
    echo "\"退出\" button) to hand in and end the run; \"返回\" (back to the exam) ends it too."
fi
echo
status=0
# The sample's program folder bin/ holds its settings and grader table; the grader winping ships
# with the program and is found beside nvscore.
NVSCORE_PROGRAM_DIR=$root/bin "$build/bin/nvscore" --summary --result-json="$work/result.json" \
    "1,$ks,$pf,$ticket,1" >"$work/stdout.txt" || status=$?
# The summary, without the hand-in line a report run without window prints first.
grep -av '^交卷|' "$work/stdout.txt" || true
echo
echo "nvscore ended with exit code $status"
summary=$(grep -o '"handInSummary" *: *"[^"]*"' "$work/result.json" 2>/dev/null \
    | sed 's/.*: *"//; s/"$//' || true)
if [ "$summary" = "$expected" ]; then
    verdict="the expected result (samples/EXPECTED.md)"
else
    verdict="NOT the expected result $expected (samples/EXPECTED.md)"
fi
echo "Hand-in text (level 1 | level 2 | total, out of 52 | 60 | 112): ${summary:-<none>}, $verdict"
echo
echo "Result file:   $work/result.json"
echo "Error log:     $ks/NVScore.log"
echo "Progress log:  $ks/pinglog.log"
echo "Run trace:     $root/bin/rubrixlog.dat"
exit $status
