#!/bin/bash
# peklar-report end to end: a scripted two-participant run of peklar-headless makes a results
# record; the report's three outputs are made from it and checked: the PDFs turned into PNG pages
# (pdftoppm) that must show ink, their text (pdftotext) and fonts (pdffonts), the workbook's
# cells read back from its XML. Then a hand-made record of both versions with broken rows.
#
#   report-test.sh PEKLAR_REPORT PEKLAR_HEADLESS DATA_DIR SOURCE_DIR WORK_DIR
set -u
report=$1 headless=$2 data=$3 source=$4 work=$5

fail() {
  echo "report test: $*" >&2
  exit 1
}
for tool in pdftoppm pdftotext pdffonts pdfinfo unzip convert; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-packages.sh)"
done

rm -rf "$work"
mkdir -p "$work/run" || fail "cannot create $work"
# Under the sanitizers: fontconfig, Pango and GLib keep their caches until the process ends, by
# design; those allocations are not the report's leaks.
printf 'leak:libfontconfig\nleak:libpango\nleak:libglib\nleak:libgobject\nleak:libharfbuzz\nleak:libcairo\n' \
  >"$work/lsan.supp"
export LSAN_OPTIONS="suppressions=$work/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
cp "$data"/*.FIG "$data"/*.DAT "$data"/*.LIB "$work/run/" || fail "no run-time data in $data"
(cd "$work/run" && "$headless" --script "$source/scenarios/record-two-participants.script" \
  >/dev/null 2>&1) || fail "the scripted run failed"
record=$work/run/RESULTS.CSV
[ "$(wc -l <"$record")" -eq 3 ] || fail "the run's record has not two rows"

out=$work/out
"$report" --out "$out" "$record" >"$work/stdout" 2>"$work/stderr" || fail "peklar-report failed: $(cat "$work/stderr")"
[ ! -s "$work/stderr" ] || fail "peklar-report complained: $(cat "$work/stderr")"
mapfile -t ids < <(tail -n +2 "$record" | cut -d, -f4)
[ ${#ids[@]} -eq 2 ] || fail "no two session ids"

# page_check PDF PAGES: the PDF has PAGES pages, its Chinese text is set in the CJK font, and
# every page, as a PNG at 60 dpi, has ink on more than a tenth of a percent of its pixels.
page_check() {
  local pdf=$1 pages=$2 n png ink
  [ "$(pdfinfo "$pdf" | sed -n 's/^Pages: *//p')" = "$pages" ] || fail "$pdf has not $pages pages"
  pdffonts "$pdf" | grep -q WenQuanYiMicroHei || fail "$pdf does not use WenQuanYi Micro Hei"
  pdftoppm -r 60 -png "$pdf" "${pdf%.pdf}-page" || fail "pdftoppm failed on $pdf"
  for n in $(seq 1 "$pages"); do
    png=${pdf%.pdf}-page-$n.png
    [ -f "$png" ] || fail "no PNG of page $n of $pdf"
    ink=$(convert "$png" -colorspace gray -threshold 90% -negate -format '%[fx:mean]' info:)
    awk -v ink="$ink" 'BEGIN { exit !(ink > 0.001) }' || fail "page $n of $pdf is blank (ink $ink)"
  done
}
# has PDF TEXT...: the PDF's text holds each TEXT.
has() {
  local pdf=$1 text
  shift
  text=$(pdftotext -layout "$pdf" -)
  for t in "$@"; do
    grep -qF -- "$t" <<<"$text" || fail "$pdf lacks '$t'"
  done
}

# One report per session, named by the session id; the form's answers, the result, the norms
# marked illustrative, the 15 positions and the chart's page.
first=$out/participant-${ids[0]}.pdf second=$out/participant-${ids[1]}.pdf
page_check "$first" 2
page_check "$second" 2
has "$first" "WANG FANG" "男" "大学" "1980-03-31" "1995-05-20" "常模仅供演示" "Illustrative norms" \
  "PERCENT.DAT" "$(sha256sum <"$data/PERCENT.DAT" | cut -c1-40)" "每题用时"
has "$second" "CHEN 李" "女" "高中" "1958-11-05"
read -r correct1 < <(tail -n +2 "$record" | head -1 | cut -d, -f19)
has "$first" "$correct1 / 15"
# Each position's row: its number, the item's set and number, right or wrong as recorded.
row1=$(tail -n +2 "$record" | head -1 | tr -d '\r')
IFS=, read -r -a f <<<"$row1"
for n in 1 8 15; do
  item=${f[$((27 + 5 * (n - 1)))]} right=${f[$((30 + 5 * (n - 1)))]}
  set_letter=$(printf "\\x$(printf %x $((65 + (item - 1) / 12)))")
  word=$([ "$right" = 1 ] && echo "对 right" || echo "错 wrong")
  pdftotext -layout "$first" - | grep -qE "^ *$n +$set_letter$(((item - 1) % 12 + 1)) .*$word" ||
    fail "$first: position $n is not item $set_letter$(((item - 1) % 12 + 1)) marked '$word'"
done

# The group: 2 sessions, both on illustrative norms; the statistics' names and formulas.
page_check "$out/group.pdf" 3
has "$out/group.pdf" "会话数 Sessions" "KR-20" "SD (sample, n − 1)" "SD (population, n)" \
  "2 示例常模 illustrative" "单题分析 Item analysis" "点二列相关" "Histogram"

# The workbook: Chinese text as UTF-8 strings, the date and time as numbers in date and time
# formats (no AM/PM), two sheets.
xlsx=$out/results.xlsx
unzip -p "$xlsx" xl/sharedStrings.xml | grep -q "CHEN 李" || fail "the workbook lacks the name CHEN 李"
unzip -p "$xlsx" xl/sharedStrings.xml | grep -q "姓名 Name" || fail "the workbook lacks its Chinese heads"
styles=$(unzip -p "$xlsx" xl/styles.xml)
grep -q 'formatCode="yyyy-mm-dd"' <<<"$styles" || fail "no date format in the workbook"
grep -q 'formatCode="hh:mm:ss"' <<<"$styles" || fail "no time format in the workbook"
sheet=$(unzip -p "$xlsx" xl/worksheets/sheet1.xml)
# 1995-05-20 is day 34839 of the spreadsheet calendar; 09:03:59 is 0.377766... of a day.
grep -qE '<c r="B2" s="[0-9]+"><v>34839</v>' <<<"$sheet" || fail "the first date is not the number 34839"
time=${f[2]}
frac=$(awk -v t="$time" 'BEGIN { split(t, p, ":"); printf "%.6f", (p[1] * 3600 + p[2] * 60 + p[3]) / 86400 }')
grep -qE "<c r=\"C2\" s=\"[0-9]+\"><v>${frac}" <<<"$sheet" || fail "the first time is not the fraction $frac"
unzip -l "$xlsx" | grep -q xl/worksheets/sheet2.xml || fail "no answers sheet"

# --- A record of both versions, with broken rows ----------------------------------------------
# The old header and an old row, then the run's two rows of version 2, a row cut short and a row
# whose count does not match its answers: the two are named by line and skipped.
hand=$work/hand.csv
old="1996-01-02,10:00:00,ZHANG,1980-01-01,16,0,1,16.00,15,60,110,141,超优,300"
for n in $(seq 1 15); do old+=",$n,1,1,2.00"; done
{
  printf 'date,time,name,birth date,age years,age months,age days,decimal age,number correct,raw score,percentile,iq,band,elapsed seconds'
  for n in $(seq 1 15); do printf ',item %s,answer %s,choice %s,seconds %s' "$n" "$n" "$n" "$n"; done
  printf '\r\n%s\r\n' "$old"
  tail -n +2 "$record"
  head -c 200 <(tail -n 1 "$record"); printf '\r\n'
  tail -n 1 "$record" | sed 's/^\(\([^,]*,\)\{18\}\)[0-9]*,/\1 3,/'
} >"$hand"
"$report" --out "$work/hand" "$hand" >"$work/hand.stdout" 2>"$work/hand.stderr" || fail "peklar-report failed on $hand"
grep -q "line 5: .*fields.*skipped" "$work/hand.stderr" || fail "the cut row is not named: $(cat "$work/hand.stderr")"
grep -q "line 6: number correct is 3.*skipped" "$work/hand.stderr" || fail "the miscounted row is not named: $(cat "$work/hand.stderr")"
[ "$(wc -l <"$work/hand.stderr")" -eq 2 ] || fail "other complaints: $(cat "$work/hand.stderr")"
page_check "$work/hand/participant-line-2.pdf" 2
has "$work/hand/participant-line-2.pdf" "ZHANG" "未记录（记录版本 1）"
has "$work/hand/group.pdf" "会话数 Sessions" "跳过的行 Rows skipped"
pdftotext "$work/hand/group.pdf" - | grep -q "1 未记录" || fail "the version 1 row's norms are not 'not recorded'"

# Sessions named and a date range: only those reports; a session not in the record is an error.
"$report" --out "$work/one" --participants --session "${ids[1]}" --session line-2 "$hand" \
  >/dev/null 2>&1 || fail "naming two sessions failed"
[ "$(cd "$work/one" && ls | LC_ALL=C sort | tr '\n' ' ')" = "participant-${ids[1]}.pdf participant-line-2.pdf " ] ||
  fail "naming sessions wrote $(ls "$work/one")"
"$report" --out "$work/range" --group --from 1996-01-01 --to 1996-12-31 "$hand" >/dev/null 2>&1 ||
  fail "a date range failed"
has "$work/range/group.pdf" "1996-01-01 至 to 1996-12-31" "2（1996-01-02 至 to 1996-02-03）"
"$report" --out "$work/none" --session 00000000-0000-4000-8000-000000000000 "$hand" >/dev/null 2>&1
[ $? -eq 1 ] || fail "an unknown session did not give status 1"
"$report" --bogus "$hand" >/dev/null 2>&1
[ $? -eq 2 ] || fail "a bad option did not give status 2"
echo "report test: passed ($work)"
