# shellcheck shell=bash
# Helpers of the settings scenarios: the same script run again without the settings file, to
# compare with, and the fields of a results record's row.

# run_without_settings: runs settings-session.script once more in $SCENARIO_WORK/plain, a fresh
# run directory of the run-time data alone, with the same shots and sound log as the scenario's
# own run; sets PLAIN to that folder (run/, shots/, sound.log, stdout, stderr).
run_without_settings() {
  PLAIN=$SCENARIO_WORK/plain
  rm -rf "$PLAIN"
  mkdir -p "$PLAIN/run" "$PLAIN/shots"
  local f
  for f in "$DATA_DIR"/*; do
    case "${f##*/}" in
      *.FIG | *.DAT | *.LIB | *.DOC) cp "$f" "$PLAIN/run/" ;;
    esac
  done
  local script
  script="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/settings-session.script"
  (cd "$PLAIN/run" && "$HEADLESS" --script "$script" --shots "$PLAIN/shots" \
    --sound-log "$PLAIN/sound.log" >"$PLAIN/stdout" 2>"$PLAIN/stderr") ||
    fail "the run without settings ended with status $?"
}

# csv_fields FILE ROW: the fields of line ROW (1 is the header) of a CSV file without fields
# spanning lines, one a line: quotes taken off, doubled quotes made single, the byte-order mark
# and the CR LF dropped.
csv_fields() {
  sed -n "${2}{s/^\xef\xbb\xbf//;s/\r$//;p}" "$1" | awk '{
    f = ""; quoted = 0
    for (i = 1; i <= length($0); i++) {
      c = substr($0, i, 1)
      if (quoted) {
        if (c != "\"") f = f c
        else if (substr($0, i + 1, 1) == "\"") { f = f c; i++ }
        else quoted = 0
      } else if (c == "\"") quoted = 1
      else if (c == ",") { print f; f = "" }
      else f = f c
    }
    print f
  }'
}

# read_record FILE: HEADER and ROW, the arrays of the header and of the one row of a record.
read_record() {
  [ "$(wc -l <"$1")" -eq 2 ] || fail "$1 has not exactly a header and one row"
  mapfile -t HEADER < <(csv_fields "$1" 1)
  mapfile -t ROW < <(csv_fields "$1" 2)
  [ "${#ROW[@]}" -eq "${#HEADER[@]}" ] || fail "$1: the row has ${#ROW[@]} fields, the header ${#HEADER[@]}"
}

# field NAME: the row's value in the column NAME.
field() {
  local i
  for i in "${!HEADER[@]}"; do
    [ "${HEADER[i]}" != "$1" ] || { printf '%s' "${ROW[i]}"; return; }
  done
  fail "no column $1"
}

# background SHOT: the colour of the pixel at (2, 2) of a screenshot, as srgb(R,G,B).
background() {
  convert "$1" -format '%[pixel:p{2,2}]' info:
}
# shows_list SHOT: the screenshot has the top-ten list's background (colour value 3) behind its
# frames.
shows_list() {
  [ "$(background "$1")" == 'srgb(0,170,170)' ]
}
