#!/bin/bash
# Runs one fault scenario: makes a copy of the run-time data with one fault put into it, then
# runs the scenario on that copy with run-scenario.sh, optionally in a run directory that is
# read-only or on a medium that is full.
#
#   fault-run.sh --fault NAME [--fault-medium readonly-dir|full|lock-held]
#                [--lock-holder PROGRAM] <run-scenario.sh arguments> [-- peklar-headless arguments]
#
# The faulted data is kept beside the work directory, in WORK-data. Every run starts from the
# same seeded files (fault-lib.sh): a top-ten list, a results record, and for the faults that
# need item pictures a synthetic bank of figure files. Exit status as run-scenario.sh; 77 (skip)
# when the medium asked for cannot be made on this system.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/fault-lib.sh"

fault="" medium=""
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --) break ;;
    --fault) fault=${2-}; shift 2 ;;
    --fault-medium) medium=${2-}; shift 2 ;;
    --lock-holder) export FAULT_LOCK_HOLDER=${2-}; shift 2 ;;
    --data) data=${2-}; shift 2 ;;
    --work) work=${2-}; shift 2 ;;
    --headless) headless=${2-}; shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done
: "${fault:?fault-run.sh: --fault is missing}" "${data:?--data is missing}" \
  "${work:?--work is missing}" "${headless:?--headless is missing}"

case "$medium" in
  "") ;;
  lock-held) [ -x "${FAULT_LOCK_HOLDER:-}" ] || { echo "fault-run.sh: no --lock-holder" >&2; exit 1; } ;;
  readonly-dir | full)
    if ! fault_medium_possible "$medium"; then
      echo "scenario: skipped, this system cannot give the program a $medium medium" >&2
      exit 77
    fi
    ;;
  *) echo "fault-run.sh: unknown medium $medium" >&2; exit 1 ;;
esac

faulted="$work-data"
rm -rf "$faulted"
mkdir -p "$faulted" || exit 1
for f in "$data"/*; do
  case "$(basename "$f")" in
    CMakeFiles | Makefile | cmake_install.cmake | CTestTestfile.cmake | *.ninja) continue ;;
  esac
  [ -f "$f" ] && { cp "$f" "$faulted/" || exit 1; }
done
fault_seed "$faulted" || exit 1
fault_apply "$fault" "$faulted" || { echo "fault-run.sh: cannot put fault $fault in place" >&2; exit 1; }

if [ -n "$medium" ]; then
  # run-scenario.sh starts the program through the wrapper, which makes the medium and then
  # starts the real runner inside it.
  export FAULT_MEDIUM=$medium FAULT_HEADLESS=$headless
  headless="$here/fault-medium.sh"
fi
exec bash "$here/run-scenario.sh" --headless "$headless" --data "$faulted" --work "$work" \
  "${args[@]}" "$@"
