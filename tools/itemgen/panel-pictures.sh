#!/usr/bin/env bash
# Lays out the screens of the bank for one blind reviewer of the panel (see Panel.h):
#   panel-pictures.sh SHEETS OUT SCALE
# SHEETS is the contact sheets' directory of a build (its screens/, screens-2x/ and keys.csv),
# SCALE 1 or 2. OUT/pictures gets the 60 screens under random names in a random order and
# nothing else: that folder alone is what the reviewer sees. OUT/map.csv (picture, item, key)
# stays with whoever scores the answers.
set -euo pipefail
sheets=$1 out=$2 scale=$3
case "$scale" in
  1) screens=$sheets/screens ;;
  2) screens=$sheets/screens-2x ;;
  *) echo "panel-pictures.sh: SCALE is 1 or 2" >&2; exit 2 ;;
esac
if [ -e "$out" ]; then
  echo "panel-pictures.sh: $out exists; give a fresh directory" >&2
  exit 2
fi
mkdir -p "$out/pictures"
echo "picture,item,key" > "$out/map.csv"
tail -n +2 "$sheets/keys.csv" | shuf | while IFS=, read -r item key; do
  name=$(od -An -N6 -tx1 /dev/urandom | tr -d ' \n').png
  cp "$screens/$(printf 'item-%02d.png' "$item")" "$out/pictures/$name"
  echo "$name,$item,$key" >> "$out/map.csv"
done
echo "panel-pictures.sh: 60 screens in $out/pictures, the key in $out/map.csv"
