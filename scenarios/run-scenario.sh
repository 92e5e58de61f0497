#!/bin/bash
# Runs one scenario: peklar-headless with a script in a fresh run directory made from the
# assembled run-time data, then the expected exit status and the scenario's check script.
#
#   run-scenario.sh --headless FILE --data DIR --work DIR [--script FILE] [--status N]
#                   [--check FILE] [--requires NAME]... [--put NAME=FILE]... [-- ARG...]
#
# WORK is emptied and then holds run/ (the run directory), shots/, stdout, stderr, status and
# sound.log, kept for inspection after the test. Each --put copies FILE into the run directory
# as NAME, beside the run-time data. The ARGs after -- go to peklar-headless.
# Exit status: 0 passed, 1 failed, 77 skipped (a file named by --requires is not in DATA).
set -u

usage() {
  echo "usage: $0 --headless FILE --data DIR --work DIR [--script FILE] [--status N]" >&2
  echo "          [--check FILE] [--requires NAME]... [--put NAME=FILE]... [-- ARG...]" >&2
  exit 1
}

headless="" data="" work="" script="" check="" expect_status=0
requires=()
puts=()
while [ $# -gt 0 ]; do
  case "$1" in
    --headless) headless=${2-}; shift 2 || usage ;;
    --data) data=${2-}; shift 2 || usage ;;
    --work) work=${2-}; shift 2 || usage ;;
    --script) script=${2-}; shift 2 || usage ;;
    --status) expect_status=${2-}; shift 2 || usage ;;
    --check) check=${2-}; shift 2 || usage ;;
    --requires) requires+=("${2-}"); shift 2 || usage ;;
    --put) puts+=("${2-}"); shift 2 || usage ;;
    --) shift; break ;;
    *) usage ;;
  esac
done
[ -n "$headless" ] && [ -n "$data" ] && [ -n "$work" ] || usage

if [ ! -x "$headless" ]; then
  echo "scenario: $headless is not built" >&2
  exit 1
fi
if [ ! -d "$data" ]; then
  echo "scenario: no run-time data in $data (build the runtime_data target)" >&2
  exit 1
fi
for name in "${requires[@]}"; do
  if [ ! -f "$data/$name" ]; then
    echo "scenario: skipped, the run-time data has no $name yet" >&2
    exit 77
  fi
done

rm -rf "$work"
mkdir -p "$work/run" "$work/shots" || exit 1
# The data files lie at the top of the data directory, beside the build system's own files
# (the directory is also CMake's build folder of data/), which are not copied.
for f in "$data"/*; do
  case "$(basename "$f")" in
    CMakeFiles | Makefile | cmake_install.cmake | CTestTestfile.cmake | *.ninja) continue ;;
  esac
  [ -f "$f" ] && { cp "$f" "$work/run/" || exit 1; }
done
for put in "${puts[@]}"; do
  name=${put%%=*} file=${put#*=}
  case "$name" in
    "" | */* | . | ..) echo "scenario: --put $put: not a file name" >&2; exit 1 ;;
  esac
  cp "$file" "$work/run/$name" || exit 1
done
# What the run directory holds before the run, for expect_run_dir_unchanged.
(cd "$work/run" && find . -type f | LC_ALL=C sort | xargs -r md5sum) >"$work/run-before.md5"

args=(--shots "$work/shots" --sound-log "$work/sound.log")
if [ -n "$script" ]; then args+=(--script "$script"); fi

(cd "$work/run" && "$headless" "${args[@]}" "$@" >"$work/stdout" 2>"$work/stderr")
status=$?
echo "$status" >"$work/status"

if [ "$status" != "$expect_status" ]; then
  echo "scenario: exit status $status, expected $expect_status" >&2
  echo "--- stderr" >&2
  cat "$work/stderr" >&2
  echo "--- stdout" >&2
  cat "$work/stdout" >&2
  exit 1
fi

if [ -n "$check" ]; then
  # The check runs in the work directory with the helpers of check-lib.sh and these names.
  export HEADLESS=$headless DATA_DIR=$data SCENARIO_WORK=$work RUN_DIR=$work/run SHOTS=$work/shots STDOUT=$work/stdout \
    STDERR=$work/stderr SOUND_LOG=$work/sound.log STATUS=$status
  lib="$(cd "$(dirname "$0")" && pwd)/check-lib.sh"
  (
    cd "$work" || exit 1
    # shellcheck source=check-lib.sh
    source "$lib"
    # shellcheck disable=SC1090 # each scenario names its own check
    source "$check"
  )
  result=$?
  if [ $result -ne 0 ]; then
    echo "scenario: check $check failed (work directory $work)" >&2
    exit 1
  fi
fi
echo "scenario: passed (work directory $work)"
