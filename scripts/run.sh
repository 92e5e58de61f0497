#!/usr/bin/env bash
# Installs what building and running need (not the test tools: scripts/test.sh installs those),
# builds, prepares the run directory and starts the program in a window.
# The run directory (build/run) keeps the top-ten list and the glyph store between runs; the
# data files are copied there only when missing, so nothing is overwritten.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-packages.sh" --run
"$top/scripts/build.sh" default  # in build/
run="$top/build/run"
mkdir -p "$run"
for f in "$top/build/data/"*; do
  [ -e "$run/$(basename "$f")" ] || cp "$f" "$run/"
done
cd "$run"
exec "$top/build/app/peklar/peklar"
