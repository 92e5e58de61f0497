# shellcheck shell=bash
# Helpers of the fault scenarios, sourced by fault-run.sh (to put a fault into a copy of the
# run-time data) and by the fault-*.check scripts (to check what the run left behind, with
# check-lib.sh's `fail`).

# --- what every faulted run starts from -------------------------------------------------------

# The top-ten list of earlier runs: three rows, written with LF line ends by some earlier tool,
# so that a save (ten rows, CR LF) can be told from a list left alone.
fault_seed_list() {
  printf '"ZHANG",14,"1995-03-04"\n"WANG",12,"1996-05-17"\n"LI",9,"1994-01-01"\n'
}

# The column names of the results record, then twelve rows of earlier tests, padded in the name
# of the last row to exactly 8192 bytes, two whole pages, so that on a full disk the next append
# needs a page that is not there.
fault_seed_record() {
  local header="date,time,name,birth date,age years,age months,age days,decimal age"
  header+=",number correct,raw score,percentile,iq,band,elapsed seconds"
  local n items="" body
  for n in $(seq 1 15); do header+=",item $n,answer $n,choice $n,seconds $n"; done
  for n in $(seq 1 15); do items+=",$((4 * n - 2)),1,1,2.00"; done
  body="$header"$'\r\n'
  for n in 1 2 3 4 5 6 7 8 9 10 11; do
    body+="1996-05-1$((n % 7)),10:00:00,earlier $n,1970-01-01,26,4,15,26.37,8,32,50,99,中等,600$items"$'\r\n'
  done
  local last="1996-05-16,11:00:00,earlier last" tail=",1970-01-01,26,4,15,26.37,8,32,50,99,中等,600$items"$'\r\n'
  local size=$(($(printf '%s' "$body$last$tail" | wc -c)))
  [ "$size" -le 8192 ] || return 1
  printf '%s%s%*s%s' "$body" "$last" $((8192 - size)) "" "$tail"
}

fault_seed() {
  local dir=$1
  fault_seed_list >"$dir/PEKLAR.B10" || return 1
  fault_seed_record >"$dir/RESULTS.CSV" || return 1
  [ "$(wc -c <"$dir/RESULTS.CSV")" -eq 8192 ]
}

# SIZE bytes that look random but are the same on every system: a small linear congruential
# generator seeded with SEED, its top eight bits.
fault_noise() {
  LC_ALL=C awk -v seed="$1" -v size="$2" 'BEGIN {
    x = seed
    for (i = 0; i < size; i++) {
      x = (x * 69069 + 1) % 4294967296
      printf "%c", int(x / 16777216)
    }
  }'
}

# A synthetic bank of the 60 figure files in DIR. In the file of item N option 1 + N mod n is
# the correct one; the matrix cell and every option get a small square, each option's of its
# own size. Records are 3 bytes: 100 x command + 10 x XH + YH, then the low bytes of x and y;
# command 2 selects a sub-picture (eight-option files number 7 and 9 the other way round).
fault_synthetic_bank() {
  LC_ALL=C awk -v dir="$1" '
    function record(a, b, c) { printf "%c%c%c", a, b, c > out }
    BEGIN {
      for (item = 1; item <= 60; item++) {
        out = sprintf("%s/%s%d.FIG", dir, substr("ABCDE", int((item - 1) / 12) + 1, 1), (item - 1) % 12 + 1)
        options = item >= 25 ? 8 : 6
        matrix = item >= 25 ? 9 : 7
        record(0, 1 + item % options, 0)
        for (k = 1; k <= options + 1; k++) {
          slot = k > options ? matrix : k
          if (options == 8 && slot == 7) slot = 9; else if (options == 8 && slot == 9) slot = 7
          s = 20 + 10 + 6 * k
          record(200, 0, slot)
          record(0, 20, 20)
          record(100, s, 20); record(100, s, s); record(100, 20, s); record(100, 20, 20)
        }
        close(out)
      }
    }'
}

fault_figure_name() {
  local item=$1 sets=ABCDE
  printf '%s%d.FIG' "${sets:$(((item - 1) / 12)):1}" $(((item - 1) % 12 + 1))
}

# Puts 0 into index entry K of HZIDX.LIB in DIR: the code looks as if it had no bitmap yet.
fault_clear_index_entry() {
  printf '\0\0' | dd of="$1/HZIDX.LIB" bs=1 seek=$((2 * ($2 - 1))) conv=notrunc status=none
}

# Blank records appended to HZSML.LIB up to the next 4096-byte boundary, so that on a full
# disk the next record appended needs a page that is not there.
fault_pad_bitmaps_to_page() {
  local size pad
  size=$(wc -c <"$1/HZSML.LIB")
  pad=$(((4096 - size % 4096) % 4096))
  head -c "$pad" /dev/zero >>"$1/HZSML.LIB"
}

# Index records of the codes the faults use: 岚 (0xE1 0xB0), painted on the title screen; the
# two marker glyphs 0xA6 0xBC (registration form, test screen) and 0xA6 0xB9 (results screen),
# first painted after the top-ten list is loaded.
FAULT_TITLE_RECORD=$(((0xE1 - 161) * 94 + 0xB0 - 160))
FAULT_POINTER_RECORD=$(((0xA6 - 161) * 94 + 0xBC - 160))
FAULT_BAND_MARKER_RECORD=$(((0xA6 - 161) * 94 + 0xB9 - 160))

# The table of faults: each puts one fault into the data directory DIR.
fault_apply() {
  local name=$1 dir=$2
  case "$name" in
    none) ;;
    index-empty) : >"$dir/HZIDX.LIB" ;;
    index-truncated) truncate -s 4001 "$dir/HZIDX.LIB" ;;  # 2000 entries and a half
    index-missing) rm "$dir/HZIDX.LIB" ;;
    bitmaps-truncated) truncate -s 120010 "$dir/HZSML.LIB" ;;  # within record 3751
    bitmaps-missing) rm "$dir/HZSML.LIB" ;;
    growth-title)
      fault_pad_bitmaps_to_page "$dir"
      fault_clear_index_entry "$dir" "$FAULT_TITLE_RECORD"
      ;;
    growth-late)
      fault_pad_bitmaps_to_page "$dir"
      fault_clear_index_entry "$dir" "$FAULT_POINTER_RECORD"
      fault_clear_index_entry "$dir" "$FAULT_BAND_MARKER_RECORD"
      ;;
    norms-missing) rm "$dir/PERCENT.DAT" ;;
    norms-short) head -n 5 "$dir/PERCENT.DAT" >"$dir/PERCENT.short" && mv "$dir/PERCENT.short" "$dir/PERCENT.DAT" ;;
    norms-binary) fault_noise 1996 4096 >"$dir/PERCENT.DAT" ;;
    figures-set-missing)
      fault_synthetic_bank "$dir"
      rm "$dir"/A*.FIG
      ;;
    figures-empty)
      local item
      for item in $(seq 1 60); do : >"$dir/$(fault_figure_name "$item")"; done
      ;;
    figures-garbage)
      local item
      for item in $(seq 1 60); do
        fault_noise "$item" $((item * 50)) >"$dir/$(fault_figure_name "$item")"
      done
      ;;
    list-garbage) fault_noise 17 5000 >"$dir/PEKLAR.B10" ;;
    list-huge)
      # 20 MB of rows, more than the 16 MiB a text file is read; counts 0-99 cycling.
      LC_ALL=C awk 'BEGIN { for (i = 1; i <= 700000; i++) printf "\"ROW%07d\",%d,\"1990-01-01\"\r\n", i, i % 100 }' >"$dir/PEKLAR.B10"
      ;;
    *) echo "fault-lib.sh: no fault named $name" >&2; return 1 ;;
  esac
}

# --- the media --------------------------------------------------------------------------------

# Runs "$@" in a private mount namespace: as the superuser, or as an ordinary user mapped to the
# superuser of a user namespace of its own.
fault_in_mount_namespace() {
  if [ "$(id -u)" -eq 0 ]; then
    unshare -m --propagation private "$@"
  else
    unshare -r -m --propagation private "$@"
  fi
}

# Whether this system can give the program a read-only run directory or a full medium.
fault_medium_possible() {
  local try
  try=$(mktemp -d) || return 1
  case "$1" in
    readonly-dir)
      if [ "$(id -u)" -ne 0 ]; then
        rm -rf "$try"
        return 0
      fi
      fault_in_mount_namespace bash -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" &&
        ! touch "$1/x" 2>/dev/null' probe "$try" 2>/dev/null
      ;;
    full)
      fault_in_mount_namespace bash -c 'mount -t tmpfs -o size=64k tmpfs "$1" &&
        ! head -c 100000 /dev/zero >"$1/x" 2>/dev/null' probe "$try" 2>/dev/null
      ;;
  esac
  local status=$?
  rm -rf "$try"
  return $status
}

# --- checks -------------------------------------------------------------------------------------

# The list the run started with stands as it was, byte for byte, and nothing beside it.
expect_list_kept() {
  cmp -s "$DATA_DIR/PEKLAR.B10" "$RUN_DIR/PEKLAR.B10" || fail "the top-ten list was changed"
  expect_no_list_beside
}

expect_no_list_beside() {
  local others
  others=$(find "$RUN_DIR" -mindepth 1 -maxdepth 1 -iname 'peklar.b10*' ! -name 'PEKLAR.B10' \
    -printf '%f\n')
  [ -z "$others" ] || fail "beside the list stand: $others"
}

# The list was saved: ten rows in the saver's form, counts falling, the seeded rows among them
# in their order.
expect_list_saved() {
  local file="$RUN_DIR/PEKLAR.B10"
  [ -f "$file" ] || fail "no top-ten list"
  expect_no_list_beside
  [ "$(wc -l <"$file")" -eq 10 ] || fail "the saved list has $(wc -l <"$file") lines"
  LC_ALL=C awk '
    !/^"[^"]*",-?[0-9]+,"[^"]*"\r$/ { print "check: list line " NR " is malformed: " $0 > "/dev/stderr"; exit 1 }
    { split($0, f, ","); if (NR > 1 && f[2] + 0 > last) { print "check: list not ranked at line " NR > "/dev/stderr"; exit 1 } last = f[2] + 0 }
  ' "$file" || fail "the saved list is not ten ranked rows"
  if grep -q '^"ZHANG",14,' "$DATA_DIR/PEKLAR.B10" 2>/dev/null; then
    local order
    order=$(grep -o '^"\(ZHANG\|WANG\|LI\)",[0-9]*' "$file" | tr -d '"' | tr '\n' ' ')
    [ "$order" == "ZHANG,14 WANG,12 LI,9 " ] || fail "the earlier rows are not all kept in order: $order"
  fi
}

# The results record the run started with stands as it was.
expect_record_kept() {
  cmp -s "$DATA_DIR/RESULTS.CSV" "$RUN_DIR/RESULTS.CSV" || fail "the results record was changed"
}

# The column names of a row of the current record version (3), one a line.
record_columns() {
  local n c
  printf '%s\n' "record version" date time "session id" status "positions answered" \
    "program version" "host name" examiner site name sex education "birth date" "age years" \
    "age months" "age days" "decimal age" "number correct" "raw score" percentile iq band \
    "norms file" "norms sha256" "norms illustrative" "elapsed seconds"
  for n in $(seq 1 15); do
    for c in item "correct option" "chosen option" right seconds; do echo "position $n $c"; done
  done
}

# The record holds its earlier rows byte for byte (the seed is of version 1, without a
# byte-order mark, and gets none) and then exactly one whole new row of version 3.
expect_record_appended() {
  local seed="$DATA_DIR/RESULTS.CSV" file="$RUN_DIR/RESULTS.CSV" size
  size=$(wc -c <"$seed")
  cmp -s -n "$size" "$seed" "$file" || fail "the earlier rows of the results record changed"
  [ "$(($(wc -l <"$file") - $(wc -l <"$seed")))" -eq 1 ] || fail "not exactly one new row"
  tail -c +$((size + 1)) "$file" | LC_ALL=C awk -F, 'NF != 102 || $1 != 3 || $5 != "completed" || !/\r$/ { exit 1 }' ||
    fail "the new row is not 102 fields of a completed test of record version 3 ending in CR LF"
}

# The field named NAME of the record's last row (version 3), without its CR.
record_field() {
  local column
  column=$(record_columns | grep -nxF -- "$1" | cut -d: -f1)
  [ -n "$column" ] || { fail "no record column '$1'"; return 1; }
  tail -n 1 "$RUN_DIR/RESULTS.CSV" | tr -d '\r' | cut -d, -f"$column"
}
record_answer() { record_field "position $1 correct option"; }
record_choice() { record_field "position $1 chosen option"; }

# The run ended at the farewell: the text screen was cleared, nothing went wrong on stderr.
expect_farewell() {
  [ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
  expect_stdout_lines 0
  expect_stderr_only_reported
}

# The run ended on the general error page with error level N.
expect_error_page() {
  expect_stdout_line 5 "             There are something wrong with your program!"
  expect_stdout_line 17 "             Error level is $1 "
  expect_stderr_only_reported
}

# The glyph file NAME is the one the run started with.
expect_glyph_file_kept() {
  cmp -s "$DATA_DIR/$1" "$RUN_DIR/$1" || fail "$1 was changed"
}

# The screenshots SHOT... are, byte for byte, those of the same script run on the same data in
# an ordinary writable directory: the fault changed nothing the participant sees.
expect_shots_as_unfaulted() {
  local base="$SCENARIO_WORK/unfaulted" headless=${FAULT_HEADLESS:-$HEADLESS} f shot
  rm -rf "$base"
  mkdir -p "$base/run" "$base/shots"
  for f in "$DATA_DIR"/*; do [ -f "$f" ] && cp "$f" "$base/run/"; done
  (cd "$base/run" && "$headless" --script "$(dirname "${BASH_SOURCE[0]}")/fault-test.script" \
    --shots "$base/shots" >"$base/stdout" 2>"$base/stderr") || fail "the unfaulted run failed"
  for shot in "$@"; do
    cmp -s "$SHOTS/$shot.png" "$base/shots/$shot.png" ||
      fail "screenshot $shot differs from the unfaulted run's"
  done
}
