# shellcheck shell=bash
# The preamble every measuring script of bench/ shares (source it first, with the script's
# BUILD_DIR argument): the source tree and the build directory, a scratch directory removed at
# exit together with the processes the script started, checks that what it needs is there, fresh
# run directories, and the arithmetic of its figures.
#
#   . "$(dirname "$0")/measure-lib.sh" "${1:-}"
#
# It sets top (the source tree), build (BUILD_DIR, default build/ of the source tree), data (the
# build's run-time data), work (the scratch directory) and pids (add to it every process started
# in the background: it is ended at exit).

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
data=$build/data
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "$*" >&2
  exit 1
}

# need_built FILE...: the programs of the build the script runs.
need_built() {
  local f
  for f in "$@"; do
    [ -x "$f" ] || fail "build the target $(basename "$f") first: $f"
  done
}

# need_tools TOOL...: commands the script runs.
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
  done
}

need_data() {
  [ -f "$data/A1.FIG" ] || fail "no run-time data in $data (build runtime_data)"
}

# fresh_run DIR: DIR emptied and filled with the run-time data files of the build (regular files,
# without CMake's own), as the program finds them in a run directory.
fresh_run() {
  rm -rf "$1"
  mkdir -p "$1"
  local f
  for f in "$data"/*; do
    [ -f "$f" ] || continue
    case "$(basename "$f")" in
      Makefile | cmake_install.cmake | CTestTestfile.cmake | *.ninja) continue ;;
    esac
    cp "$f" "$1/"
  done
}

now() { date +%s.%N; }
# sub A B: A - B.
sub() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.6f", a - b }'; }

# median_range: "MEDIAN MIN MAX" of the numbers on standard input, one a line.
median_range() {
  sort -g | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print "- - -"; exit }
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%s %s %s\n", m, v[1], v[NR] }'
}
