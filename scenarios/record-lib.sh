# shellcheck shell=bash
# Helpers of record-two-participants.check: the figures a results row should hold, worked out
# from the typed answers, the sound log and the norms file, with awk, independently of the
# program's code.

# The feedback sweeps of a sound log: six tones of one clock tick each, 500 Hz rising to 800 Hz
# (a right answer) or falling to 200 Hz (a wrong one). sweep_letters prints one letter a sweep,
# R or W, in the order they sounded; sweep_starts prints the start time of each, one a line.
sweeps_of() {
  awk -v what="$2" '
    BEGIN { split("500 560 620 680 740 800", up, " "); split("500 440 380 320 260 200", down, " ") }
    { t[NR] = $1; f[NR] = $2; d[NR] = $3 }
    END {
      i = 1
      while (i + 5 <= NR) {
        u = 1; w = 1
        for (k = 0; k < 6; k++) {
          if (d[i + k] != "0.0549") { u = 0; w = 0 }
          if (f[i + k] != up[k + 1]) u = 0
          if (f[i + k] != down[k + 1]) w = 0
        }
        if (u || w) {
          if (what == "letters") printf "%s", (u ? "R" : "W"); else print t[i]
          i += 6
        } else i++
      }
      if (what == "letters") print ""
    }
  ' "$1"
}
sweep_letters() { sweeps_of "$1" letters; }
sweep_starts() { sweeps_of "$1" starts; }

# marker_moves LOG CUT: the marker's ticks (1500 Hz, one clock tick) that start before CUT
# seconds, and all of them.
marker_moves() {
  awk -v cut="$2" '$2 == 1500 && $3 == "0.0549" { all++; if ($1 + 0 < cut + 0) before++ }
    END { print before + 0, all + 0 }' "$1"
}

# year_first DATE: a date typed year-month-day (one or two digits for month and day) written
# YYYY-MM-DD.
year_first() {
  awk -v s="$1" 'BEGIN { split(s, p, "-"); printf "%04d-%02d-%02d\n", p[1], p[2], p[3] }'
}

# age_of BIRTH TODAY (both YYYY-MM-DD): "YEARS MONTHS DAYS DECIMAL". The differences of years,
# months and days; a negative day count borrows 30 days from the months, then a negative month
# count borrows 12 months from the years. The decimal age is the sum years + months / 12 +
# days / 365 rounded to hundredths (half a hundredth up), printed with two decimals.
age_of() {
  awk -v b="$1" -v t="$2" 'BEGIN {
    split(b, x, "-"); split(t, y, "-")
    years = y[1] - x[1]; months = y[2] - x[2]; days = y[3] - x[3]
    if (days < 0) { days += 30; months-- }
    if (months < 0) { months += 12; years-- }
    h = (years + months / 12 + days / 365) * 100 + 0.5
    h = (h >= 0) ? int(h) : (int(h) == h ? h : int(h) - 1)
    printf "%d %d %d %s%d.%02d\n", years, months, days, (h < 0 ? "-" : ""), (h < 0 ? -h : h) / 100, (h < 0 ? -h : h) % 100
  }'
}

# percentile_of NORMS DECIMAL SCORE: the percentile of a raw score for a decimal age, from the
# norms file. The age chooses a line (3 to 32): below 5.50 line 3; 5.50 to 17.00 the whole part
# of twice the age less 8; 17.01 to 19.99 line 26; 20.00 to 69.99 the whole part of a tenth of
# the age plus 25; 70.00 and above line 32 (a file too short gives its last line). Lines end at
# a CR, an LF right after it belonging to the line end. The anchors S1-S7 for the percentiles
# 5, 10, 25, 50, 75, 90, 95 are the two characters at positions 10-11, 13-14, ..., 28-29, blanks
# ignored, no number being 0; S0 = 0 at percentile 0. The segment is the first anchor above the
# score (the last one when none is), its slope the percentile step over the score step rounded to
# a whole number with halves to even (0 for a zero-width segment), and the percentile the
# segment's lower percentile plus the slope times the score above its lower anchor: past the
# last anchor the last segment goes on, beyond 95 and 100.
percentile_of() {
  awk -v age="$2" -v score="$3" '
    function even(x,   r) {
      r = (x >= 0) ? int(x) : (int(x) == x ? x : int(x) - 1)
      if (x - r > 0.5 || (x - r == 0.5 && r % 2 != 0)) r++
      return r
    }
    function value(s,   v) {
      gsub(/ /, "", s)
      if (s !~ /^[+-]?([0-9]|\.[0-9])/) return 0
      return even(s + 0)
    }
    BEGIN {
      RS = "\r"
      h = age * 100; h = (h >= 0) ? int(h + 0.5) : -int(-h + 0.5)
      if (h < 550) want = 3
      else if (h <= 1700) want = int(h / 50) - 8
      else if (h <= 1999) want = 26
      else if (h <= 6999) want = int(h / 1000) + 25
      else want = 32
    }
    { raw = $0; if (NR > 1) sub(/^\n/, ""); text[NR] = $0; n = NR }
    END {
      if (n > 1 && raw == "\n") n--   # the LF of the last line end, not a line
      if (n > 0) line = text[want < n ? want : n]
      split("0 5 10 25 50 75 90 95", p, " ")
      s[0] = 0; for (k = 1; k <= 7; k++) { s[k] = value(substr(line, 3 * k + 7, 2)); pc[k] = p[k + 1] }
      pc[0] = 0
      i = 7
      for (k = 7; k >= 1; k--) if (s[k] > score) i = k
      slope = (s[i] == s[i - 1]) ? 0 : even((pc[i] - pc[i - 1]) / (s[i] - s[i - 1]))
      print (score - s[i - 1]) * slope + pc[i - 1]
    }
  ' "$1"
}

# iq_and_band PERCENTILE: "IQ BAND": the IQ is percentile x 0.7 + 64.35 rounded; the band label
# is that of the first row of the table the IQ falls in (below 70, up to 80, 90, 110, 120, 130,
# above 130).
iq_and_band() {
  awk -v p="$1" 'BEGIN {
    x = p * 0.7 + 64.35; iq = (x >= 0) ? int(x + 0.5) : -int(-x + 0.5)
    if (iq < 70) b = "缺陷"
    else if (iq <= 80) b = "低能"
    else if (iq <= 90) b = "中下"
    else if (iq <= 110) b = "中等"
    else if (iq <= 120) b = "中上"
    else if (iq <= 130) b = "优秀"
    else b = "超优"
    print iq, b
  }'
}

# The record's one row of a test not completed, checked against what the script did:
#   expect_unfinished_row STATUS NAME "CHOICE..."
# The file is the byte-order mark, the header and that row; the row has STATUS, the positions
# answered (as many as CHOICEs), each of them with the option the script chose and right (1)
# exactly when its feedback sweep rose, the number correct the rising sweeps, every column of
# the positions after them empty, and no raw score, percentile, IQ or band.
expect_unfinished_row() {
  local status=$1 name=$2 csv=$RUN_DIR/RESULTS.CSV header n c i value sweeps right
  local -a choices columns f
  read -r -a choices <<<"$3"
  expect_run_file RESULTS.CSV
  [ "$(head -c 3 "$csv" | od -An -tx1 | tr -d ' ')" == "efbbbf" ] || fail "no byte-order mark"
  [ "$(wc -l <"$csv")" -eq 2 ] || fail "RESULTS.CSV has $(wc -l <"$csv") lines, expected the header and one row"
  header=$(sed -n '1{s/^\xef\xbb\xbf//;s/\r$//;p}' "$csv")
  IFS=, read -r -a columns <<<"$header"
  IFS=, read -r -a f < <(sed -n '2{s/\r$//;p}' "$csv")
  [ "${#f[@]}" -eq 102 ] || [ "${#f[@]}" -eq 101 ] || fail "the row has ${#f[@]} fields"
  # field NAME: the row's field under the column NAME (the last ones may be cut off by read).
  field() {
    for i in "${!columns[@]}"; do
      [ "${columns[i]}" != "$1" ] || { echo "${f[i]-}"; return; }
    done
    fail "no column $1"
  }
  sweeps=$(sweep_letters "$SOUND_LOG")
  [ "${#sweeps}" -eq "${#choices[@]}" ] || fail "${#sweeps} feedback sweeps ($sweeps), expected ${#choices[@]}"
  right=$(printf '%s' "$sweeps" | tr -cd R | wc -c)
  [ "$(field status)" == "$status" ] || fail "status is '$(field status)'"
  [ "$(field "positions answered")" == "${#choices[@]}" ] || fail "positions answered is '$(field "positions answered")'"
  [ "$(field name)" == "$name" ] || fail "name is '$(field name)'"
  [ "$(field "number correct")" == "$right" ] || fail "number correct is '$(field "number correct")', $right sweeps rose"
  for c in "raw score" percentile iq band; do
    [ -z "$(field "$c")" ] || fail "$c is '$(field "$c")' in the row of a test not completed"
  done
  [[ "$(field "elapsed seconds")" =~ ^[0-9]+$ ]] || fail "elapsed seconds '$(field "elapsed seconds")'"
  for n in $(seq 1 15); do
    if [ "$n" -le "${#choices[@]}" ]; then
      value=$(field "position $n chosen option")
      [ "$value" == "${choices[n - 1]}" ] || fail "position $n chosen option is '$value', the keys chose ${choices[n - 1]}"
      [[ "$(field "position $n item")" =~ ^[0-9]+$ ]] || fail "position $n item '$(field "position $n item")'"
      [[ "$(field "position $n seconds")" =~ ^[0-9]+\.[0-9][0-9]$ ]] || fail "position $n seconds '$(field "position $n seconds")'"
      value=$(field "position $n right")
      if [ "${sweeps:n-1:1}" == R ]; then
        [ "$value" == 1 ] || fail "position $n sounded right but right is '$value'"
        [ "$(field "position $n correct option")" == "${choices[n - 1]}" ] || fail "position $n sounded right but its correct option is not the choice"
      else
        [ "$value" == 0 ] || fail "position $n sounded wrong but right is '$value'"
      fi
    else
      for c in item "correct option" "chosen option" right seconds; do
        [ -z "$(field "position $n $c")" ] || fail "position $n $c is '$(field "position $n $c")', not answered"
      done
    fi
  done
  echo "$status: ${f[*]:0:27}  (sweeps $sweeps)"
}

# The list saved by the run: ten rows of the defaults (the name 无名氏 in GB2312, as the list
# keeps names), none of them NAME's.
expect_list_without() {
  local list default
  list=$(find "$RUN_DIR" -maxdepth 1 -iname 'peklar.b10' -printf '%f\n')
  [ -n "$list" ] || fail "no top-ten list saved"
  [ "$(wc -l <"$RUN_DIR/$list")" -eq 10 ] || fail "the list does not have ten rows"
  ! grep -qF "\"$1\"" "$RUN_DIR/$list" || fail "the test not completed reached the list"
  default=$(printf '"%s",0,"1980-01-01"\r' "$(printf '无名氏' | iconv -f UTF-8 -t GB2312)")
  [ "$(LC_ALL=C grep -cxF "$default" "$RUN_DIR/$list")" -eq 10 ] ||
    fail "the list is not ten rows of the defaults"
}
