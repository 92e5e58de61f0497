#!/usr/bin/env bash
# Note lengths in the sound output against the exact lengths of the music texts.
#
#   measure-sound.sh [BUILD_DIR] [SECONDS] [SAMPLES_FILE]   (default: build, 40 s)
#
# Runs peklar under Xvfb with SDL's disk audio driver, which writes every sample the audio
# callback produces to a file (SDL_DISKAUDIOFILE) in the format the host asked for: 48000 Hz,
# mono, signed 16-bit, little-endian on this machine (platform/sdl/SdlAudio.cpp). No key is
# pressed, so the title repeats its show, and its four tunes, until SIGTERM ends the run after
# SECONDS. peklar-note-lengths then finds each note in the samples (its first sample from the
# silence before it, its end from the level of the ramp down after it) and compares its sound
# and the silence after it with the exact lengths worked out from the tunes' text: at tempo 120
# a sixteenth is 0.125 s, it sounds 7/8 (5250 samples) and is silent 1/8 (750 samples); a
# length of 9 sounds 0.194444 s (9333.33 samples). Goal: every note within one sample.
# SAMPLES_FILE, when given, keeps the recording.
set -euo pipefail
# shellcheck source=bench/measure-lib.sh
. "$(dirname "$0")/measure-lib.sh" "${1:-}"
seconds=${2:-40}
peklar="$build/app/peklar/peklar"
analyser="$build/bench/peklar-note-lengths"
need_built "$peklar" "$analyser"
need_data
[ "$(printf '\001\000' | od -An -tu2 | tr -d ' ')" = 1 ] ||
  fail "this machine is not little-endian: the analyser reads little-endian samples"
# shellcheck source=bench/xvfb-lib.sh
. "$top/bench/xvfb-lib.sh"

fresh_run "$work/run"

samples=${3:-$work/samples.raw}
(cd "$work/run" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$samples" exec "$peklar") \
  >"$work/out" 2>"$work/err" &
pid=$!
pids+=("$pid")
sleep "$seconds"
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" = 0 ] || { cat "$work/err" >&2; fail "peklar ended with status $status"; }
[ -s "$samples" ] || fail "no samples written (is SDL's disk audio driver there?)"

# The title's tunes, in the order it plays them (tune 0, "MB", has no notes).
tunes=(
  "MB"
  "t120o1l16b9n0baan0bn0bn0baaan0b9n0baan0b"
  "o2l16e-9n0e-d-d-n0e-n0e-n0e-d-d-d-n0e-9n0e-d-d-n0e-"
  "o2l16g-9n0g-een0g-n0g-n0g-eeen0g-9n0g-een0g-"
  "o2l16b9n0baan0g-n0g-n0g-eeen0o1b9n0baan0b"
)
echo "peklar's title for $seconds s, SDL_AUDIODRIVER=disk:"
"$analyser" "${@:4}" "$samples" "${tunes[@]}"
