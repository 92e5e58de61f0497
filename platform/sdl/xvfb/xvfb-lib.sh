# shellcheck shell=bash disable=SC2154 # work is the sourcing script's
# Shared by the real-window tests and the window-measuring scripts of bench/ (sourced): the tools
# a test needs, and a private Xvfb on a free display. The sourcing script defines fail, work and
# pids.

# require_tools TOOL...: the test is skipped (77) without Xvfb and fails without another tool.
require_tools() {
  if ! command -v Xvfb >/dev/null; then
    echo "SKIP: Xvfb is not installed"
    exit 77
  fi
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
  done
}

# start_display: Xvfb on a free display (it writes the number to $work/display), its pid in xvfb
# and added to pids; DISPLAY set, and no session bus (SDL would otherwise have one started for
# it, and left running, wherever dbus-launch is installed). Two Xvfb starting at once can both
# reach for the same free display, and the loser ends at once; it is started again, up to three
# times. The measuring scripts of bench/ use it too.
start_display() {
  local attempt
  for attempt in 1 2 3; do
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" \
      2>"$work/xvfb.err" &
    xvfb=$!
    for _ in $(seq 100); do
      [ -s "$work/display" ] && break
      kill -0 "$xvfb" 2>/dev/null || break
      sleep 0.1
    done
    if [ -s "$work/display" ]; then
      pids+=("$xvfb")
      break
    fi
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    [ "$attempt" = 3 ] && fail "Xvfb did not start"
  done
  DISPLAY=":$(head -n1 "$work/display")"
  export DISPLAY
  export DBUS_SESSION_BUS_ADDRESS=disabled:
}

# start_xvfb: start_display, and the environment every window test runs in: SDL's dummy audio,
# and in a sanitizer build no leak reports, as the window system's libraries leave some that
# are not the program's (the unit tests and the headless scenarios check the program's own code
# for leaks).
start_xvfb() {
  start_display
  export SDL_AUDIODRIVER=dummy
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
}
