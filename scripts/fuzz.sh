#!/usr/bin/env bash
# Builds every libFuzzer target with clang (AddressSanitizer and UndefinedBehaviorSanitizer on)
# and runs each for a bounded time from its seed corpus, corpus/TARGET/ (made from the project's
# own files: figure files, norms, lists, scripts, GB2312 texts, records, the glyph index),
# printing the executions and the outcome of each. A target without a seed corpus fails. What a
# run finds goes to a scratch copy, never into corpus/.
#   fuzz.sh [SECONDS_PER_TARGET]   (default 30)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
dir="$top/build-fuzz"  # the folder of the fuzz preset (CMakePresets.json)
"$top/scripts/install-packages.sh"
cd "$top"
cmake --preset fuzz -DPEKLAR_WERROR="${PEKLAR_WERROR:-OFF}" >/dev/null
targets=$(cmake --build --preset fuzz --target help | sed -n 's/^\.\.\. \([A-Za-z]*Fuzzer\)$/\1/p' | sort -u)
[ -n "$targets" ] || { echo "no fuzz targets"; exit 1; }
# shellcheck disable=SC2086
cmake --build --preset fuzz -j "$(nproc)" --target $targets
status=0
passed=0
failed=0
for t in $targets; do
  exe=$(find "$dir" -type f -name "$t" -perm -u+x | head -n 1)
  seeds="$top/corpus/$t"
  if [ ! -d "$seeds" ] || [ -z "$(ls -A "$seeds")" ]; then
    echo "fuzz $t: FAILED (no seed corpus in corpus/$t)"
    failed=$((failed + 1))
    status=1
    continue
  fi
  corpus=$(mktemp -d)
  cp "$seeds"/* "$corpus"/
  log="$dir/$t.log"
  if (cd "$corpus" && "$exe" -max_total_time="$seconds" -print_final_stats=1 "$corpus" >"$log" 2>&1); then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    echo "fuzz $t: $(find "$seeds" -type f | wc -l) seeds, ${runs:-?} executions in ${seconds} s, no crash"
    passed=$((passed + 1))
  else
    echo "fuzz $t: FAILED (see $log)"
    tail -n 30 "$log"
    failed=$((failed + 1))
    status=1
  fi
  rm -rf "$corpus"
done
echo "fuzz: $passed passed, $failed failed"
exit $status
