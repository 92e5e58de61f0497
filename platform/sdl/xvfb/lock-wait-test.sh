#!/usr/bin/env bash
# A run directory whose lock another program holds, in the real window: peklar on Xvfb, the lock
# held by lock-holder for the whole run. While the start-up check waits for the lock the window's
# title says so (the window is still black, and the title bar is where the operator looks); after
# five seconds the check gives the lock up and asks with its message box, which names the lock;
# Enter chooses Quit and the program ends with status 4, its standard error having told the wait.
#   lock-wait-test.sh PEKLAR LOCK-HOLDER DATA_DIR WORK_DIR
# WORK_DIR keeps, emptied at the start: run/ (the run directory), waiting.png (the window while it
# waits), box.png (the message box), peklar.out, peklar.err, xvfb.err.
# Exit status 0 passed, 1 failed, 77 skipped (no Xvfb).
set -uo pipefail

program=${1:?program}
holder=${2:?lock holder}
data=${3:?data directory}
work=${4:?work directory}
# The check's box has its title in both languages; its English half finds it.
box_title='results cannot be saved'
waiting_title='waiting for another program to let go of the folder'"'"'s lock peklar.lck'

program=$(realpath "$program")
holder=$(realpath "$holder")
# shellcheck source=platform/sdl/xvfb/xvfb-lib.sh
. "$(dirname "$0")/xvfb-lib.sh"
require_tools xdotool xwininfo import identify

mkdir -p "$work"
work=$(realpath "$work")
rm -rf "$work/run" "$work"/*.png "$work"/*.out "$work"/*.err "$work/display"
mkdir -p "$work/run"

pids=()
# shellcheck disable=SC2317  # called by the trap
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  exec 3>&- 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  for f in "$work"/*.out "$work"/*.err; do
    [ -s "$f" ] && { echo "--- $(basename "$f")"; head -c 4000 "$f"; }
  done
  exit 1
}

start_xvfb
export SDL_VIDEODRIVER=x11

find "$data" -maxdepth 1 -type f -exec cp {} "$work/run"/ \;
[ -f "$work/run/HZIDX.LIB" ] || fail "no run-time data in $data"

# The other program: it holds the lock until its standard input, kept open here, ends.
exec 3> >(cd "$work/run" && exec "$holder" >"$work/holder.out")
for _ in $(seq 100); do
  grep -qx held "$work/holder.out" 2>/dev/null && break
  sleep 0.05
done
grep -qx held "$work/holder.out" || fail "lock-holder did not take the lock"

(cd "$work/run" && exec "$program") >"$work/peklar.out" 2>"$work/peklar.err" &
pid=$!
pids+=("$pid")

# window_named TEXT: the id of a window whose name contains TEXT, or nothing.
window_named() {
  xwininfo -root -tree 2>/dev/null | awk -v t="$1" 'index($0, t) { print $1; exit }'
}

# wait_for_window TEXT TENTHS: the id of a window whose name contains TEXT in $found, waiting
# for it up to TENTHS tenths of a second while peklar runs; fails without one.
wait_for_window() {
  found=
  for _ in $(seq "$2"); do
    found=$(window_named "$1")
    [ -n "$found" ] && return
    kill -0 "$pid" 2>/dev/null || fail "peklar ended before a window named $1 came"
    sleep 0.1
  done
  fail "no window named $1"
}

# The title while the check waits: the wait is told after one second and lasts five.
wait_for_window "$waiting_title" 80
import -window "$found" "$work/waiting.png" 2>/dev/null || true
echo "PASS: while waiting for the lock the window's title says so"

wait_for_window "$box_title" 150
box=$found
[ -z "$(window_named "$waiting_title")" ] || fail "the title still tells the wait after it ended"
sleep 0.5
import -window "$box" "$work/box.png" || fail "no screenshot of the message box"
xdotool key --window "$box" Return
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "peklar did not end after Quit"
wait "$pid"
status=$?
[ "$status" -eq 4 ] || fail "peklar ended with status $status after Quit, not 4"
grep -q '^peklar: another program holds the lock peklar.lck of the run directory .*; waiting up to 5 seconds for it$' \
  "$work/peklar.err" || fail "standard error does not tell the wait"
grep -q '^peklar: gave up waiting for the lock peklar.lck' "$work/peklar.err" ||
  fail "standard error does not tell that the wait was given up"
echo "PASS: after the wait the check asked, and Quit ended the run with status 4"
