#!/bin/bash
# Starts peklar-headless ($FAULT_HEADLESS, with the arguments given) in the current directory,
# which it first turns into the medium $FAULT_MEDIUM:
#   readonly-dir  nothing in the directory can be written: an ordinary user loses the write
#                 permission on it and its files for the run; the superuser, who would ignore
#                 that, gets a read-only bind mount of it in a mount namespace of its own;
#   full          the directory is a small memory file system holding the run's files and one
#                 filler file that takes every free page, so every write that needs a new page
#                 fails with ENOSPC. Afterwards the files are copied back (the filler removed);
#   lock-held     another program ($FAULT_LOCK_HOLDER) holds the directory's lock peklar.lck for
#                 the whole run, as a station stopped while it saves would.
# fault-run.sh has found beforehand that the medium can be made. Exit status: the runner's.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/fault-lib.sh"
run=$PWD

case "${FAULT_MEDIUM:?}" in
  readonly-dir)
    if [ "$(id -u)" -ne 0 ]; then
      # The files too: a directory without write permission still lets its files be written.
      chmod a-w "$run" "$run"/*
      "${FAULT_HEADLESS:?}" "$@"
      status=$?
      chmod u+w "$run" "$run"/*
      exit $status
    fi
    exec unshare -m --propagation private bash -c '
      mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && cd "$1" || exit 125
      shift
      exec "$@"' fault "$run" "${FAULT_HEADLESS:?}" "$@"
    ;;
  full)
    hold=$(mktemp -d) || exit 125
    mkdir "$hold/in" "$hold/out" && cp -a "$run/." "$hold/in/" || exit 125
    fault_in_mount_namespace bash -c '
      run=$1 hold=$2
      shift 2
      # Room for the files as they are, each rounded up to whole pages, and no more.
      pages=0
      for f in "$hold/in"/*; do pages=$((pages + ($(wc -c <"$f") + 4095) / 4096)); done
      mount -t tmpfs -o size=$(((pages + 16) * 4096)),mode=0755 tmpfs "$run" && cd "$run" || exit 125
      cp -a "$hold/in/." . || exit 125
      head -c $(((pages + 16) * 4096)) /dev/zero >.filler 2>/dev/null  # until the medium is full
      "$@"
      status=$?
      rm -f .filler
      cp -a . "$hold/out/" || exit 125
      exit $status' fault "$run" "$hold" "${FAULT_HEADLESS:?}" "$@"
    status=$?
    find "$run" -mindepth 1 -delete && cp -a "$hold/out/." "$run/" || status=125
    rm -rf "$hold"
    exit $status
    ;;
  lock-held)
    # The holder holds until its standard input ends: a pipe that this script keeps open.
    exec 3> >("${FAULT_LOCK_HOLDER:?}" >"$run/../lock-holder.out")
    for _ in $(seq 100); do
      grep -qx held "$run/../lock-holder.out" 2>/dev/null && break
      sleep 0.05
    done
    grep -qx held "$run/../lock-holder.out" || exit 125
    "${FAULT_HEADLESS:?}" "$@"
    status=$?
    exec 3>&-
    wait
    exit $status
    ;;
esac
echo "fault-medium.sh: unknown medium $FAULT_MEDIUM" >&2
exit 125
