#!/bin/bash
# The room's report page in a real browser: grades a generated room of 30 students (two of them
# with a broken grading database), opens report.html in headless Chromium, takes a screenshot and
# checks that both charts were drawn (the histogram's blue bars and the difficulty chart's orange
# ones have pixels) and that the page's table came through. The screenshot is kept when
# NVSCORE_SCREENSHOT names a file.
# Usage: report_page_chromium_test.sh SOURCE-DIR TOOLS-DIR NVSCORE
set -uo pipefail
src=$1
tools=$2
nvscore=$3
work=$(mktemp -d /tmp/nvscore-report-page.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAILED: $*"
    exit 1
}
browser=$(command -v chromium || command -v chromium-browser) || fail "chromium is missing (scripts/setup.sh installs it)"
command -v ffmpeg >/dev/null || fail "ffmpeg is missing (scripts/setup.sh installs it)"

"$tools/nvscore-sample" build "$src/samples/exam" "$work/sample" >/dev/null || fail "nvscore-sample"
cp "$tools/winping" "$work/sample/bin/" || fail "winping"
/usr/bin/python3 "$src/scripts/make-room.py" "$work/sample" "$work/room" 30 >/dev/null || fail "make-room.py"
for ticket in 4112999999030004 4112999999030017; do
    echo "not a database" >"$work/room/$ticket/analysis.mdb"
done
"$tools/nvscore-batch" "$work/room" --jobs 2 --out "$work/out" --nvscore "$nvscore" >/dev/null
[ $? -eq 1 ] || fail "nvscore-batch should report the two failed students with exit code 1"
grep -q '评分失败 2 人' "$work/out/report.html" || fail "the page does not count the two failed students"

# Headless Chromium with a profile of its own; as root it needs --no-sandbox.
timeout 120 "$browser" --headless=new --no-sandbox --disable-gpu --hide-scrollbars --no-first-run \
    --user-data-dir="$work/profile" --window-size=1000,2400 --screenshot="$work/page.png" \
    "file://$work/out/report.html" >"$work/chromium.log" 2>&1
[ -s "$work/page.png" ] || { tail -5 "$work/chromium.log"; fail "chromium took no screenshot"; }
# The screenshot's pixels of each colour: ffmpeg gives them as RGB bytes, Python counts them.
counts=$(ffmpeg -v error -i "$work/page.png" -f rawvideo -pix_fmt rgb24 - | /usr/bin/python3 -c '
import sys
data = sys.stdin.buffer.read()
wanted = [bytes.fromhex(c) for c in sys.argv[1:]]
n = dict.fromkeys(wanted, 0)
for i in range(0, len(data) - 2, 3):
    p = data[i:i + 3]
    if p in n:
        n[p] += 1
print(" ".join(str(n[c]) for c in wanted))
' 3B6EA5 C06C2B FBE9E7) || fail "the screenshot could not be read"
read -r blue orange red <<<"$counts"
echo "pixels: histogram bars $blue, difficulty bars $orange, hard-question rows $red"
[ "$blue" -gt 2000 ] || fail "the histogram's bars are not on the screenshot"
[ "$orange" -gt 2000 ] || fail "the difficulty chart's bars are not on the screenshot"
[ "$red" -gt 1000 ] || fail "the table's hard-question rows are not on the screenshot"
if [ -n "${NVSCORE_SCREENSHOT:-}" ]; then cp "$work/page.png" "$NVSCORE_SCREENSHOT"; fi
echo "PASSED"
