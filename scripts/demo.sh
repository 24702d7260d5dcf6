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

rm -rf "$work"
mkdir -p "$work"
"$build/tools/nvscore-sample" build "$here/samples/exam" "$work/exam" >/dev/null
root=$work/exam
# The grader programs live in the program folder; the sample ships the Windows-operation one.
cp "$build/tools/winping" "$root/bin/"
ks=$root/$ticket.bak
pf=$root/$ticket

echo "Sample exam built in $root"
echo "Grading ticket $ticket ..."
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo
    echo "The score report window opens on the display. Click a question in the list to see its"
    echo "text, options and error information. Close the window with its close box (or the"
    echo "\"退出\" button) to hand in and end the run; \"返回\" (back to the exam) ends it too."
    echo
fi
status=0
NVSCORE_PROGRAM_DIR=$root/bin "$build/app/nvscore" --result-json="$work/result.json" \
    "1,$ks,$pf,$ticket,1" >"$work/stdout.txt" || status=$?
echo "nvscore ended with exit code $status"
summary=$(grep -a '^交卷|' "$work/stdout.txt" || true)
# A hand-in from the window goes to the exam client's clipboard, not to the terminal.
if [ -z "$summary" ] && [ -f "$work/result.json" ]; then
    summary=$(grep -o '"handInSummary" *: *"[^"]*"' "$work/result.json" | sed 's/.*: *"/交卷|/; s/"$//' || true)
fi
echo "Hand-in text: ${summary:-<none>}"
if command -v sqlite3 >/dev/null; then
    echo
    echo "Obtained scores (question: score):"
    sqlite3 -separator ': ' "$pf/analysis.mdb" \
        "select i_questionno, s_getscore from tbl_account order by i_questionno" | paste -sd ' ' -
fi
if command -v sqlite3 >/dev/null; then
    echo
    echo "Error text of the operation questions (m_error):"
    sqlite3 "$pf/analysis.mdb" \
        "select '  ' || i_questionno || ': ' || replace(replace(trim(m_error, char(13,10,32)), char(13,10,13,10), char(13,10)), char(13,10), ' / ') from tbl_analysispaper where i_typeid in (4, 5) order by i_questionno"
fi
echo
echo "Result file:   $work/result.json"
echo "Error log:     $ks/NVScore.log"
echo "Progress log:  $ks/pinglog.log"
echo "Run trace:     $root/bin/rubrixlog.dat"
exit $status
