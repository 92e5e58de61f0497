#!/usr/bin/env bash
# What peklar-report costs as the record grows, side by side with a plain reader of the same file.
#
#   measure-report.sh [BUILD_DIR] [SESSIONS...]    (default: build, 1000 10000 100000 1000000)
#
# For each size a record is made by peklar-make-record (the program's own row builder: the
# byte-order mark, the header, the rows, 2 in 100 of them tests abandoned part of the way), and
# three commands run on it under peklar-run-stats (wall time from exec to exit, peak resident
# memory at the moment of exit):
#   group        peklar-report --group              reads every row, the group report's figures
#                                                   and its PDF
#   + workbook   peklar-report --group --workbook   the same and the workbook (constant memory)
#   python csv   python3's csv module reading the same file and summing the numbers correct
# and the figures are printed: seconds, microseconds per session, peak resident megabytes.
# Nothing is asserted; the figures vary with the machine and its load.
set -euo pipefail
# shellcheck source=bench/measure-lib.sh
. "$(dirname "$0")/measure-lib.sh" "${1:-}"
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 10000 100000 1000000)
report="$build/tools/report/peklar-report"
make="$build/bench/peklar-make-record"
stats="$build/bench/peklar-run-stats"
need_built "$report" "$make" "$stats"
need_tools python3

cat >"$work/sum.py" <<'EOF'
import csv
import sys

total = 0
with open(sys.argv[1], newline="", encoding="utf-8-sig") as f:
    rows = csv.reader(f)
    head = next(rows)
    column = head.index("number correct")
    for row in rows:
        total += int(row[column])
print(total)
EOF

# run NAME COMMAND...: runs it under peklar-run-stats; sets seconds and megabytes.
run() {
  local line
  "$stats" --stats "$work/stats" -- "$@" >"$work/out" 2>"$work/err" ||
    { echo "$* failed: $(head -c 500 "$work/err")" >&2; exit 1; }
  line=$(cat "$work/stats")
  seconds=$(awk '{ for (i = 1; i < NF; i++) if ($i == "wall_s") print $(i + 1) }' <<<"$line")
  megabytes=$(awk '{ for (i = 1; i < NF; i++) if ($i == "vmhwm_kib") printf "%.1f", $(i + 1) / 1024 }' <<<"$line")
}
per_row() { awk -v s="$1" -v n="$2" 'BEGIN { printf "%.2f", s * 1e6 / n }'; }

printf '%9s %8s | %8s %7s %7s | %8s %7s %7s | %8s %7s %7s\n' sessions "record" \
  group "us/row" "peak" "+workbk" "us/row" "peak" "python" "us/row" "peak"
printf '%9s %8s | %8s %7s %7s | %8s %7s %7s | %8s %7s %7s\n' "" MB s "" MB s "" MB s "" MB
for n in "${sizes[@]}"; do
  record=$work/RESULTS-$n.CSV
  "$make" "$n" "$record"
  size=$(awk -v b="$(stat -c %s "$record")" 'BEGIN { printf "%.1f", b / 1048576 }')
  run "$report" --group --out "$work/group-$n" "$record"
  group=$seconds group_mb=$megabytes
  run "$report" --group --workbook --out "$work/book-$n" "$record"
  book=$seconds book_mb=$megabytes
  run python3 "$work/sum.py" "$record"
  python=$seconds python_mb=$megabytes
  printf '%9s %8s | %8.2f %7s %7s | %8.2f %7s %7s | %8.2f %7s %7s\n' "$n" "$size" \
    "$group" "$(per_row "$group" "$n")" "$group_mb" "$book" "$(per_row "$book" "$n")" "$book_mb" \
    "$python" "$(per_row "$python" "$n")" "$python_mb"
  rm -rf "$record" "$work/group-$n" "$work/book-$n"
done
