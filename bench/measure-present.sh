#!/usr/bin/env bash
# What one present costs, side by side with its floor, in one run.
#
#   measure-present.sh [BUILD_DIR] [REPETITIONS]    (default: build, 10 repetitions)
#
# - PresentBench: our part of a present, the 640 x 350 page through the palette into the ARGB
#   buffer of the texture (and the text screen through its 8 x 14 cells), against the floor: a
#   plain memcpy of a frame of the same size.
# - WindowPresentBench, under Xvfb: a whole present in a real 960 x 720 window (comparison,
#   conversion, texture upload, enlargement, scaling, SDL_RenderPresent), wall time and the
#   processor time of the whole process (the rasteriser has threads of its own), and the look
#   at an unchanged page. It runs with SDL's default renderer (OpenGL, on Mesa's llvmpipe under
#   Xvfb), then with llvmpipe held to one thread (LP_NUM_THREADS=1), then with SDL's software
#   renderer (SDL_RENDER_DRIVER=software): settings of the libraries, no change to the program.
# Figures are the medians of REPETITIONS repetitions.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
reps=${2:-10}
present="$build/bench/PresentBench"
window="$build/bench/WindowPresentBench"
for f in "$present" "$window"; do
  [ -x "$f" ] || { echo "build the targets PresentBench and WindowPresentBench first: $f" >&2; exit 1; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

bench() {
  "$@" --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
    --benchmark_format=csv 2>/dev/null
}
# Median real and processor time (µs) of benchmark $1 in CSV file $2.
median_of() {
  awk -F, -v name="\"$1_median\"" '$1 == name {
      f = ($5 == "ns") ? 0.001 : ($5 == "us") ? 1 : ($5 == "ms") ? 1000 : 1e6
      printf "%.1f %.1f\n", $3 * f, $4 * f }' "$2"
}

bench "$present" >"$work/present.csv"
read -r page_real page_cpu < <(median_of BM_PageThroughPalette "$work/present.csv")
read -r text_real text_cpu < <(median_of BM_TextScreen "$work/present.csv")
read -r copy_real copy_cpu < <(median_of BM_CopyFrameFloor "$work/present.csv")

echo "one present, median of $reps repetitions:"
printf '%-66s %12s %12s\n' "" "wall (µs)" "CPU (µs)"
printf '%-66s %12s %12s\n' "page through the palette into the ARGB buffer" "$page_real" "$page_cpu"
printf '%-66s %12s %12s\n' "text screen through its 8 x 14 cells" "$text_real" "$text_cpu"
printf '%-66s %12s %12s\n' "floor: memcpy of a 640 x 350 x 4 frame" "$copy_real" "$copy_cpu"
awk -v p="$page_real" -v c="$copy_real" 'BEGIN { printf "the page conversion takes %.2f times the plain copy\n", p / c }'

if ! command -v Xvfb >/dev/null; then
  echo "Xvfb is not installed: no window presents measured"
  exit 0
fi
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY

echo
echo "a whole present in a 960 x 720 window under Xvfb (process CPU: all threads):"
printf '%-66s %12s %12s\n' "" "wall (µs)" "CPU (µs)"
for setting in "default" "LP_NUM_THREADS=1" "SDL_RENDER_DRIVER=software"; do
  if [ "$setting" = default ]; then
    bench "$window" >"$work/window.csv"
  else
    env "$setting" "$window" --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
      --benchmark_format=csv >"$work/window.csv" 2>/dev/null
  fi
  read -r changed_real changed_cpu < <(median_of BM_WindowPresentChanged/process_time/real_time "$work/window.csv")
  read -r look_real look_cpu < <(median_of BM_WindowLookUnchanged/process_time/real_time "$work/window.csv")
  printf '%-66s %12s %12s\n' "changed page, $setting" "$changed_real" "$changed_cpu"
  printf '%-66s %12s %12s\n' "unchanged page (the comparison only), $setting" "$look_real" "$look_cpu"
done
