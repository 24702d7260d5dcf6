#!/usr/bin/env bash
# Times our Access/Jet import of a copy of nwind.mdb against the mdbtools route (mdb-schema for
# the tables, mdb-export -I sqlite -b hex of every table piped into the sqlite3 shell), in the same run.
# Usage: bench/jet_import_bench.sh BUILD-DIR
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
fixture=${NVSCORE_FIXTURES_DIR:-$here/../tests/fixtures}/jet/nwind.mdb
tool=$build/tools/nvscore-import
[ -x "$tool" ] || { echo "missing $tool (build the nvscore-import target)"; exit 1; }
[ -f "$fixture" ] || { echo "missing $fixture"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rounds=${ROUNDS:-5}

now() { date +%s.%N; }
add() { awk -v a="$1" -v b="$2" -v c="$3" 'BEGIN { printf "%.6f", a + b - c }'; }
div() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

ours=0
for _ in $(seq "$rounds"); do
  cp "$fixture" "$work/nwind.mdb"; chmod u+w "$work/nwind.mdb"; rm -f "$work/nwind.mdb.jet"
  t0=$(now); "$tool" "$work/nwind.mdb" >/dev/null; t1=$(now)
  ours=$(add "$ours" "$t1" "$t0")
done

theirs=0
for _ in $(seq "$rounds"); do
  rm -f "$work/ref.sqlite"
  t0=$(now)
  {
    # mdb-export quotes texts with double quotes, which the shell takes as texts only when asked.
    echo ".dbconfig dqs_dml on"
    echo ".dbconfig dqs_ddl on"
    echo "BEGIN;"
    mdb-schema "$fixture" sqlite
    mdb-tables -1 "$fixture" | while IFS= read -r t; do mdb-export -I sqlite -b hex "$fixture" "$t"; done
    echo "COMMIT;"
  } | sqlite3 -bail "$work/ref.sqlite" >/dev/null
  t1=$(now)
  theirs=$(add "$theirs" "$t1" "$t0")
done

printf 'nwind.mdb, %d rounds\n' "$rounds"
echo "  nvscore-import:               $(div "$ours" "$rounds") s per import"
echo "  mdb-export -I sqlite | sqlite3: $(div "$theirs" "$rounds") s per import"
echo "  ratio (ours / mdbtools):        $(div "$ours" "$theirs")"
