#!/usr/bin/env bash
# nvscore-batch on a room of 200 students made by scripts/make-room.py: the time with --jobs 2
# against --jobs 1 (goal: at least 1.8 times faster on 2 free cores), and the cost per student of
# the batch with --jobs 1 against one bare nvscore run per student in a shell loop (goal: under 1.1
# times). Every measurement grades a fresh copy of the same room. Prints the times and the ratios.
# Usage: bench/room_bench.sh BUILD-DIR [STUDENTS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
students=${2:-200}
here=$(cd "$(dirname "$0")/.." && pwd)
nvscore="$build/app/nvscore"
batch="$build/tools/nvscore-batch"
for program in "$nvscore" "$batch" "$build/tools/nvscore-sample"; do
  [ -x "$program" ] || { echo "room_bench: $program not built" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tools/nvscore-sample" build "$here/samples/exam" "$work/sample" >/dev/null
cp "$build/tools/winping" "$work/sample/bin/"
/usr/bin/python3 "$here/scripts/make-room.py" "$work/sample" "$work/room" "$students" >/dev/null

fresh() { # a fresh copy of the room, so every measurement grades the same untouched folders
  rm -rf "$work/copy" "$work/out"
  cp -a "$work/room" "$work/copy"
}
seconds() { # milliseconds since $1 (date +%s%N) as seconds with three decimals
  local ms=$((($(date +%s%N) - $1) / 1000000))
  printf '%d.%03d' $((ms / 1000)) $((ms % 1000))
}
export -n DISPLAY WAYLAND_DISPLAY 2>/dev/null || true
unset DISPLAY WAYLAND_DISPLAY

fresh
start=$(date +%s%N)
for ks in "$work"/copy/*.bak; do
  ticket=$(basename "$ks" .bak)
  NVSCORE_PROGRAM_DIR="$work/copy/bin" "$nvscore" --result-json="$work/bare.json" \
    "0,$ks,$work/copy/$ticket,$ticket,1" >/dev/null 2>&1 || true
done
bare=$(seconds "$start")

fresh
start=$(date +%s%N)
"$batch" "$work/copy" --jobs 1 --out "$work/out" --nvscore "$nvscore" >/dev/null
one=$(seconds "$start")

fresh
start=$(date +%s%N)
"$batch" "$work/copy" --jobs 2 --out "$work/out" --nvscore "$nvscore" >/dev/null
two=$(seconds "$start")

awk -v n="$students" -v bare="$bare" -v one="$one" -v two="$two" 'BEGIN {
  printf "%d students: bare nvscore loop %.2f s (%.1f ms each), batch --jobs 1 %.2f s, --jobs 2 %.2f s\n",
    n, bare, bare * 1000 / n, one, two
  printf "speed-up --jobs 2 over --jobs 1: %.2f times (goal >= 1.8)\n", one / two
  printf "cost per student, batch --jobs 1 over bare nvscore: %.2f times (goal < 1.1)\n", one / bare
}'
