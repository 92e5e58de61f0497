#!/usr/bin/env bash
# Turns a reviewer's answers into lines of tools/itemgen/panel.csv (see Panel.h):
#   panel-answers.sh OUT REVIEWER SCALE ANSWERS >> tools/itemgen/panel.csv
# OUT is the directory panel-pictures.sh laid out (its map.csv gives each picture's item and the
# slot its screen drew the answer in), ANSWERS the reviewer's CSV (picture, by_eye, final,
# certainty, difficulty). Every picture of the map must be answered once.
set -euo pipefail
out=$1 reviewer=$2 scale=$3 answers=$4
awk -F, -v reviewer="$reviewer" -v scale="$scale" '
  FNR == 1 { next }
  NR == FNR { item[$1] = $2; key[$1] = $3; next }
  {
    gsub(/\r/, "")
    if (!($1 in item)) { print "panel-answers.sh: unknown picture " $1 > "/dev/stderr"; bad = 1; next }
    if ($1 in seen) { print "panel-answers.sh: picture " $1 " answered twice" > "/dev/stderr"; bad = 1; next }
    seen[$1] = 1
    print reviewer "," scale "," item[$1] "," key[$1] "," $2 "," $3 "," $4 "," $5
  }
  END {
    for (p in item) if (!(p in seen)) { print "panel-answers.sh: picture " p " not answered" > "/dev/stderr"; bad = 1 }
    exit bad
  }' "$out/map.csv" "$answers" | sort -t, -k3,3n
