# shellcheck shell=bash
# Helpers for scenario checks (sourced by run-scenario.sh before the check script). Each helper
# prints what is wrong and returns 1, so a check is a list of calls joined by `set -e`.
set -e

fail() {
  echo "check: $*" >&2
  return 1
}

# Line N (from 1) of standard output is exactly TEXT, trailing blanks included.
expect_stdout_line() {
  local n=$1 text=$2 line
  line=$(sed -n "${n}{p;q}" "$STDOUT")
  [ "$line" == "$text" ] || fail "stdout line $n is '$line', expected '$text'"
}

# Standard output has exactly N lines.
expect_stdout_lines() {
  local n=$1 count
  count=$(wc -l <"$STDOUT")
  [ "$count" -eq "$n" ] || fail "stdout has $count lines, expected $n"
}

# Standard output holds no line containing TEXT.
expect_stdout_lacks() {
  ! grep -qF -- "$1" "$STDOUT" || fail "stdout contains '$1'"
}

# Standard output (or standard error) holds a line containing TEXT.
expect_stdout_has() {
  grep -qF -- "$1" "$STDOUT" || fail "stdout lacks '$1'"
}
expect_stderr_has() {
  grep -qF -- "$1" "$STDERR" || fail "stderr lacks '$1'"
}

# The file NAME exists (in any letter case) or does not exist in the run directory.
expect_run_file() {
  [ -f "$RUN_DIR/$1" ] || fail "the run left no file $1"
}
expect_run_file_ignoring_case() {
  [ -n "$(find "$RUN_DIR" -maxdepth 1 -iname "$1" -print -quit)" ] ||
    fail "the run left no file $1 (in any letter case)"
}
expect_no_run_file() {
  [ ! -e "$RUN_DIR/$1" ] || fail "the run left a file $1"
}

# The screenshot NAME.png was written and is a 640 x 350 PNG.
expect_shot() {
  local file="$SHOTS/$1.png" header
  [ -f "$file" ] || fail "no screenshot $1"
  # The PNG signature, then the IHDR chunk with width and height as 32-bit big-endian numbers.
  header=$(od -An -tx1 -j16 -N8 "$file" | tr -d ' \n')
  [ "$header" == "000002800000015e" ] || fail "screenshot $1 is not 640 x 350 ($header)"
}

# The sound log has N lines (or at least N).
expect_sound_lines() {
  local n=$1 count
  count=$(wc -l <"$SOUND_LOG")
  [ "$count" -eq "$n" ] || fail "sound log has $count lines, expected $n"
}
expect_sound_at_least() {
  local n=$1 count
  count=$(wc -l <"$SOUND_LOG")
  [ "$count" -ge "$n" ] || fail "sound log has $count lines, expected at least $n"
}

# Every sound-log line has the form "START FREQUENCY DURATION [bell]" and the entries follow
# one another: none starts before the one before it ends (allowing for the printed rounding).
expect_sound_log_well_formed() {
  awk '
    !/^[0-9]+\.[0-9][0-9][0-9] [0-9]+(\.[0-9][0-9]?)? [0-9]+\.[0-9][0-9][0-9][0-9]( bell)?$/ {
      print "check: bad sound-log line " NR ": " $0 > "/dev/stderr"; bad = 1; exit 1
    }
    NR > 1 && $1 + 0.0011 < end {
      print "check: sound-log line " NR " starts before the entry before it ends" > "/dev/stderr"
      bad = 1; exit 1
    }
    { end = $1 + $3 }
    END { exit bad }
  ' "$SOUND_LOG" || return 1
}

# The run wrote nothing into its run directory: the same files with the same contents as the
# runner copied in from the run-time data.
# The lock file that the program takes before it writes (empty) does not count.
expect_run_dir_unchanged() {
  (cd "$RUN_DIR" && find . -type f ! \( -name peklar.lck -empty \) | LC_ALL=C sort | xargs -r md5sum) |
    diff "$SCENARIO_WORK/run-before.md5" - >&2 || fail "the run changed its run directory"
}

# The run directory still equals the run-time data but for the files NAME... (which the check
# looks at itself).
expect_run_dir_unchanged_but() {
  local name
  local -a skip=()
  for name in "$@"; do skip+=(! -name "$name"); done
  (cd "$RUN_DIR" && find . -type f ! \( -name peklar.lck -empty \) "${skip[@]}" | LC_ALL=C sort |
    xargs -r md5sum) |
    diff <(grep -vF -f <(printf './%s\n' "$@") "$SCENARIO_WORK/run-before.md5") - >&2 ||
    fail "the run changed its run directory beyond $*"
}

# The check of the run directory told the operator, on the two lines of standard error (in
# Chinese, then in English), before anything ran, each of these (in English); the run then went
# on. expect_farewell and expect_error_page of fault-lib.sh allow those lines once this has been
# checked.
expect_reported() {
  [ "$(wc -l <"$STDERR")" -eq 2 ] || fail "standard error is not two lines: $(cat "$STDERR")"
  sed -n 1p "$STDERR" | grep -q '^peklar-headless: 运行目录 .* 不能保存程序写入的全部内容：.*；不保存这些，继续$' ||
    fail "no report of the run directory in Chinese: $(cat "$STDERR")"
  sed -n 2p "$STDERR" | grep -q '^peklar-headless: the run directory .* cannot take everything written there: .*; going on without saving that$' ||
    fail "no report of the run directory: $(cat "$STDERR")"
  local words
  for words in "$@"; do
    grep -qF -- "$words" "$STDERR" || fail "the report does not say: $words"
  done
  reported=1
}

# Standard error is empty, or holds only the report that expect_reported checked.
expect_stderr_only_reported() {
  [ -n "${reported:-}" ] || [ ! -s "$STDERR" ] || fail "stderr is not empty: $(cat "$STDERR")"
}
