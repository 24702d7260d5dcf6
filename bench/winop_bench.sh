#!/usr/bin/env bash
# Carrying out a Windows-operation convention through nvscore-winop: 1,000 and 8,000 lines that
# create folders and files side by side in one folder of the student folder (the case in which
# every lookup of a new name used to read the whole, growing folder again). Prints both times and
# their ratio; a run that grows with the length of the convention gives about 8 (goal: under 10).
# Usage: bench/winop_bench.sh BUILD-DIR
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
bin="$build/tools/nvscore-winop"
[ -x "$bin" ] || { echo "winop_bench: $bin not built" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Lines of four kinds, repeated: a folder, a file in it, a copy of that file beside it, a file
# in the student folder itself.
make_convention() {
  local lines=$1 file=$2 i
  {
    printf '#100\r\n'
    for ((i = 0; i < lines; i++)); do
      case $((i % 4)) in
        0) printf 'md #\\D%d 1\r\n' "$i" ;;
        1) printf '*filecont #\\D%d\\f.txt hello 1\r\n' $((i - 1)) ;;
        2) printf '*copy #\\D%d\\f.txt #\\C%d.txt 1\r\n' $((i - 2)) "$i" ;;
        3) printf '*filecont #\\F%d.txt text 1\r\n' "$i" ;;
      esac
    done
  } > "$file"
}

run_ms() {
  local lines=$1
  rm -rf "$work/ks" "$work/prog"
  mkdir -p "$work/ks" "$work/prog"
  make_convention "$lines" "$work/c$lines.txt"
  local start end
  start=$(date +%s%N)
  NVSCORE_PROGRAM_DIR="$work/prog" "$bin" apply "$work/ks" "$work/c$lines.txt" --date 2004-05-10 >/dev/null 2>&1
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

small=$(run_ms 1000)
large=$(run_ms 8000)
ratio=$(awk -v a="$small" -v b="$large" 'BEGIN { printf "%.1f", (a > 0 ? b / a : 0) }')
printf 'nvscore-winop: 1000 lines %d ms, 8000 lines %d ms, ratio %s (goal under 10)\n' "$small" "$large" "$ratio"
