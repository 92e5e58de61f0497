#!/usr/bin/env bash
# What one present costs, side by side with its floor, in one run.
#
#   measure-present.sh [BUILD_DIR] [REPETITIONS]    (default: build, 10 repetitions)
#
# - PresentBench: our part of a present, the 640 x 350 page through the palette into the ARGB
#   buffer of the texture (and the text screen through its 8 x 14 cells), against the floor: a
#   plain memcpy of a frame of the same size.
# - WindowPresentBench, under Xvfb, a real 960 x 720 window on each of its two paths, side by
#   side (wall time and the processor time of the whole process):
#   - the window surface (--video=surface): comparison, conversion of the changed rows, the
#     program's own scaling of them, and sending the changed bands to the X server;
#   - SDL's renderer (--video=renderer): comparison, conversion, texture upload, enlargement,
#     scaling and SDL_RenderPresent with OpenGL on Mesa's llvmpipe; also with llvmpipe held to
#     one thread (LP_NUM_THREADS=1) and with SDL's software renderer (SDL_RENDER_DRIVER=software).
#   For each: a whole changed page, one changed text row (20 characters of the clock line's row),
#   and a look at an unchanged page (the comparison alone).
# Figures are the medians of REPETITIONS repetitions.
set -euo pipefail
# shellcheck source=bench/measure-lib.sh
. "$(dirname "$0")/measure-lib.sh" "${1:-}"
reps=${2:-10}
present="$build/bench/PresentBench"
window="$build/bench/WindowPresentBench"
need_built "$present" "$window"
# shellcheck source=bench/xvfb-lib.sh
. "$top/bench/xvfb-lib.sh"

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

echo
echo "a whole present in a 960 x 720 window under Xvfb (process CPU: all threads):"
printf '%-66s %12s %12s\n' "" "wall (µs)" "CPU (µs)"
for setting in "surface" "renderer" "renderer LP_NUM_THREADS=1" "renderer SDL_RENDER_DRIVER=software"; do
  read -r path variable <<<"$setting"
  env ${variable:+"$variable"} "$window" "--video=$path" --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true --benchmark_format=csv >"$work/window.csv" 2>/dev/null
  read -r changed_real changed_cpu < <(median_of BM_WindowPresentChanged/process_time/real_time "$work/window.csv")
  read -r row_real row_cpu < <(median_of BM_WindowPresentTextRow/process_time/real_time "$work/window.csv")
  read -r look_real look_cpu < <(median_of BM_WindowLookUnchanged/process_time/real_time "$work/window.csv")
  printf '%-66s %12s %12s\n' "changed page, $setting" "$changed_real" "$changed_cpu"
  printf '%-66s %12s %12s\n' "one changed text row, $setting" "$row_real" "$row_cpu"
  printf '%-66s %12s %12s\n' "unchanged page (the comparison only), $setting" "$look_real" "$look_cpu"
done
