#!/bin/bash
# peklar-report end to end: a scripted two-participant run of peklar-headless makes a results
# record; the report's three outputs are made from it and checked: the PDFs turned into PNG pages
# (pdftoppm) that must show ink, their text (pdftotext) and fonts (pdffonts), the workbook's
# cells read back from its XML, every XML part of every workbook parsed (xmllint), the modes of
# what it writes. Then hand-made records: both versions with broken rows, and a table of records
# that once made the report go wrong (the same session twice, invalid UTF-8, an open quote, a
# huge field, tests not completed, many sessions).
#
#   report-test.sh PEKLAR_REPORT PEKLAR_HEADLESS DATA_DIR SOURCE_DIR WORK_DIR
set -u
report=$1 headless=$2 data=$3 source=$4 work=$5

fail() {
  echo "report test: $*" >&2
  exit 1
}
for tool in pdftoppm pdftotext pdffonts pdfinfo unzip convert xmllint; do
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

# xml_check XLSX: every XML part of the workbook is well-formed XML.
xml_check() {
  local xlsx=$1 dir=$work/xml part n=0
  rm -rf "$dir" && mkdir -p "$dir" && (cd "$dir" && unzip -q "$xlsx") || fail "cannot unzip $xlsx"
  while IFS= read -r -d '' part; do
    xmllint --noout "$part" 2>"$work/xmllint.err" || fail "$xlsx: ${part#"$dir"/} is not well-formed XML: $(head -3 "$work/xmllint.err")"
    n=$((n + 1))
  done < <(find "$dir" -type f \( -name '*.xml' -o -name '*.rels' \) -print0)
  [ "$n" -ge 8 ] || fail "$xlsx has only $n XML parts"
}
# mode_check PATH MODE: the file or folder has that mode.
mode_check() {
  [ "$(stat -c %a "$1")" = "$2" ] || fail "$1 has mode $(stat -c %a "$1"), not $2"
}

out=$work/out
# An output left by an earlier version, readable by all: replaced by a file of the owner's only.
mkdir -p "$out" && chmod 755 "$out" && : >"$out/group.pdf" && chmod 644 "$out/group.pdf"
"$report" --out "$out" "$record" >"$work/stdout" 2>"$work/stderr" || fail "peklar-report failed: $(cat "$work/stderr")"
[ ! -s "$work/stderr" ] || fail "peklar-report complained: $(cat "$work/stderr")"
mode_check "$out" 755 # a folder that exists keeps its mode
for f in "$out"/*; do mode_check "$f" 600; done
[ -z "$(find "$out" -name '.*partial*')" ] || fail "temporary files are left in $out"
(umask 022 && "$report" --out "$work/fresh" --group "$record" >/dev/null 2>&1) || fail "peklar-report failed"
mode_check "$work/fresh" 700
mode_check "$work/fresh/group.pdf" 600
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
# participant_pdf DIR ID: the participant report of the session ID in DIR, named by the test's
# date and time and the id's first eight digits.
participant_pdf() {
  local found
  found=$(find "$1" -name "participant-*-${2:0:8}.pdf")
  [ -n "$found" ] && [ "$(wc -l <<<"$found")" -eq 1 ] || fail "no one participant report of $2 in $1"
  echo "$found"
}

# One report per session, named by the test's date, time and short id; the form's answers, the
# result, the norms marked illustrative, the 15 positions and the chart's page.
first=$(participant_pdf "$out" "${ids[0]}") second=$(participant_pdf "$out" "${ids[1]}")
row1=$(tail -n +2 "$record" | head -1 | tr -d '\r')
IFS=, read -r -a f <<<"$row1"
[ "$(basename "$first")" = "participant-${f[1]}-${f[2]//:/}-${ids[0]:0:8}.pdf" ] ||
  fail "the first report is named $(basename "$first")"
page_check "$first" 2
page_check "$second" 2
has "$first" "WANG FANG" "男" "大学" "1980-03-31" "1995-05-20" "常模仅供演示" "Illustrative norms" \
  "PERCENT.DAT" "$(sha256sum <"$data/PERCENT.DAT" | cut -c1-40)" "每题用时"
has "$second" "CHEN 李" "女" "高中" "1958-11-05"
has "$first" "${f[18]} / 15"
# Each position's row: its number, the item's set and number, right or wrong as recorded.
for n in 1 8 15; do
  item=${f[$((27 + 5 * (n - 1)))]} right=${f[$((30 + 5 * (n - 1)))]}
  set_letter=$(printf "\\x$(printf %x $((65 + (item - 1) / 12)))")
  word=$([ "$right" = 1 ] && echo "对 right" || echo "错 wrong")
  pdftotext -layout "$first" - | grep -qE "^ *$n +$set_letter$(((item - 1) % 12 + 1)) .*$word" ||
    fail "$first: position $n is not item $set_letter$(((item - 1) % 12 + 1)) marked '$word'"
done

# The figures beside the program's: its IQ figure with its formula, the deviation IQ of the same
# percentile (worked out here with Python's NormalDist), the norms line of the decimal age (by
# the age groups' rule), and no 90 % band from two sessions, saying why.
percentile=${f[20]} program_iq=${f[21]} decimal=${f[17]}
deviation=$(python3 -c "from statistics import NormalDist
p = $percentile
print('低于 65 below 65' if p <= 0 else '高于 135 above 135' if p >= 100 else round(100 + 15 * NormalDist().inv_cdf(p / 100)))")
line=$(awk -v a="$decimal" 'BEGIN { a = int(a * 100 + 0.5) / 100
  print a < 5.5 ? 3 : a <= 17 ? int(2 * a) - 8 : a < 20 ? 26 : a < 70 ? int(a / 10) + 25 : 32 }')
text=$(pdftotext -layout "$first" -)
for pattern in "程序的智商数 The program's IQ figure +$program_iq += round\(P × 0.7 \+ 64.35\)" \
  "离差智商 Deviation IQ.* $deviation += 100 \+ 15 z" "常模年龄组 Norms age group +第 $line 行 line $line" \
  "90 % 置信区间 90 % band +不给出 none: .*少于 30 个" "百分位 Percentile +$percentile"; do
  grep -qE -- "$pattern" <<<"$text" || fail "$first lacks /$pattern/"
done
# With a reliability given with the norms: IQ ± 1.645 × 15 × √(1 − 0.84), 9.87 points.
"$report" --out "$work/band" --participants --reliability 0.84 --session "${ids[0]}" "$record" \
  >/dev/null 2>&1 || fail "--reliability failed"
if [ "$percentile" -gt 0 ] && [ "$percentile" -lt 100 ]; then
  band=$(python3 -c "from statistics import NormalDist
z = 100 + 15 * NormalDist().inv_cdf($percentile / 100)
print(f'{round(z - 9.87)}–{round(z + 9.87)}')")
  has "$(participant_pdf "$work/band" "${ids[0]}")" "离差智商 IQ $band" "given with the norms"
fi
"$report" --out "$work/band" --reliability 1.5 "$record" >/dev/null 2>&1
[ $? -eq 2 ] || fail "a reliability of 1.5 did not give status 2"

# The group: 2 sessions, both on illustrative norms; the statistics' names and formulas; the
# list of its sessions.
page_check "$out/group.pdf" 4
has "$out/group.pdf" "已完成的测验 Completed tests" "KR-20" "SD (sample, n − 1)" "SD (population, n)" \
  "2 示例常模 illustrative" "单题分析 Item analysis" "点二列相关" "Histogram" "会话列表 Sessions" \
  "1995-05-20" "WANG FANG" "CHEN 李"

# The workbook: Chinese text as UTF-8 strings, the date and time as numbers in date and time
# formats (no AM/PM), three sheets (the sessions at a glance, the record, the answers), every part
# well-formed.
xlsx=$out/results.xlsx
xml_check "$xlsx"
sheet=$(unzip -p "$xlsx" xl/worksheets/sheet2.xml)
grep -q "CHEN 李" <<<"$sheet" || fail "the workbook lacks the name CHEN 李"
grep -q "姓名 Name" <<<"$sheet" || fail "the workbook lacks its Chinese heads"
styles=$(unzip -p "$xlsx" xl/styles.xml)
grep -q 'formatCode="yyyy-mm-dd"' <<<"$styles" || fail "no date format in the workbook"
grep -q 'formatCode="hh:mm:ss"' <<<"$styles" || fail "no time format in the workbook"
# 1995-05-20 is day 34839 of the spreadsheet calendar; 09:03:59 is 0.377766... of a day.
grep -qE '<c r="B2" s="[0-9]+"><v>34839</v>' <<<"$sheet" || fail "the first date is not the number 34839"
time=${f[2]}
frac=$(awk -v t="$time" 'BEGIN { split(t, p, ":"); printf "%.6f", (p[1] * 3600 + p[2] * 60 + p[3]) / 86400 }')
grep -qE "<c r=\"C2\" s=\"[0-9]+\"><v>${frac}" <<<"$sheet" || fail "the first time is not the fraction $frac"
unzip -l "$xlsx" | grep -q xl/worksheets/sheet3.xml || fail "no answers sheet"
# The sessions at a glance print well: landscape on A4, as wide as the page, the head row on every
# page; the record's hundred columns go on over the pages across, the date and time repeated.
glance=$(unzip -p "$xlsx" xl/worksheets/sheet1.xml)
grep -q '<pageSetUpPr fitToPage="1"/>' <<<"$glance" || fail "the sessions sheet is not fitted to the page"
grep -q '<pageSetup paperSize="9" fitToHeight="0" orientation="landscape"/>' <<<"$glance" ||
  fail "the sessions sheet does not print landscape on A4, fit to the width"
grep -q '<pageSetup paperSize="9" orientation="landscape"/>' <<<"$sheet" ||
  fail "the records sheet does not print landscape on A4"
names=$(unzip -p "$xlsx" xl/workbook.xml)
grep -q "_xlnm.Print_Titles\" localSheetId=\"0\">'会话 Sessions'!\$1:\$1<" <<<"$names" ||
  fail "the sessions sheet's head row is not repeated on every page"
grep -q "_xlnm.Print_Titles\" localSheetId=\"1\">'记录 Records'!\$B:\$C,'记录 Records'!\$1:\$1<" <<<"$names" ||
  fail "the records sheet's head row and date and time are not repeated on every page"
# The sessions at a glance: the program's IQ figure beside the deviation IQ of its percentile.
grep -q "程序的智商数 Program's IQ" <<<"$glance" || fail "the sessions sheet lacks the program's IQ"
grep -q "离差智商 Deviation IQ" <<<"$glance" || fail "the sessions sheet lacks the deviation IQ"

# --- A record of both versions, with broken rows ----------------------------------------------
# The old header and an old row, then the run's two rows of version 3, a row cut short and a row
# whose count does not match its answers: the two are named by line and skipped.
hand=$work/hand.csv
# The miscounted row claims a number correct other than the one its answers give.
counted=$(tail -n 1 "$record" | cut -d, -f19)
claimed=$((counted == 3 ? 4 : 3))
old="1996-01-02,10:00:00,ZHANG,1980-01-01,16,0,1,16.00,15,60,110,141,超优,300"
for n in $(seq 1 15); do old+=",$n,1,1,2.00"; done
{
  printf 'date,time,name,birth date,age years,age months,age days,decimal age,number correct,raw score,percentile,iq,band,elapsed seconds'
  for n in $(seq 1 15); do printf ',item %s,answer %s,choice %s,seconds %s' "$n" "$n" "$n" "$n"; done
  printf '\r\n%s\r\n' "$old"
  tail -n +2 "$record"
  head -c 200 <(tail -n 1 "$record"); printf '\r\n'
  tail -n 1 "$record" | sed "s/^\(\([^,]*,\)\{18\}\)[0-9]*,/\1 $claimed,/" | sed 's/f73fc270/f73fc271/'
} >"$hand"
"$report" --out "$work/hand" "$hand" >"$work/hand.stdout" 2>"$work/hand.stderr" || fail "peklar-report failed on $hand"
grep -q "line 5: .*fields.*skipped" "$work/hand.stderr" || fail "the cut row is not named: $(cat "$work/hand.stderr")"
grep -q "line 6: number correct is $claimed.*skipped" "$work/hand.stderr" || fail "the miscounted row is not named: $(cat "$work/hand.stderr")"
[ "$(wc -l <"$work/hand.stderr")" -eq 2 ] || fail "other complaints: $(cat "$work/hand.stderr")"
v1=$(find "$work/hand" -name 'participant-1996-01-02-100000-line-2.pdf')
[ -n "$v1" ] || fail "no report of the version 1 row: $(ls "$work/hand")"
page_check "$v1" 2
has "$v1" "ZHANG" "未记录（记录版本 1）"
has "$work/hand/group.pdf" "已完成的测验 Completed tests" "跳过的行 Rows skipped"
pdftotext "$work/hand/group.pdf" - | grep -q "1 未记录" || fail "the version 1 row's norms are not 'not recorded'"

# Sessions named (by id, short id and line) and a date range: only those reports; a session not
# in the record is an error.
"$report" --out "$work/one" --participants --session "${ids[1]}" --session line-2 "$hand" \
  >/dev/null 2>&1 || fail "naming two sessions failed"
[ "$(find "$work/one" -name 'participant-*' | wc -l)" -eq 2 ] || fail "naming sessions wrote $(ls "$work/one")"
"$report" --out "$work/short" --participants --session "${ids[0]:0:8}" "$hand" >/dev/null 2>&1 ||
  fail "naming a session by its short id failed"
[ "$(find "$work/short" -name 'participant-*' | wc -l)" -eq 1 ] || fail "a short id wrote $(ls "$work/short")"
"$report" --out "$work/range" --group --from 1996-01-01 --to 1996-12-31 "$hand" >/dev/null 2>&1 ||
  fail "a date range failed"
has "$work/range/group.pdf" "1996-01-01 至 to 1996-12-31" "1996-01-02 至 to 1996-02-03"
"$report" --out "$work/none" --session 00000000-0000-4000-8000-000000000000 "$hand" >/dev/null 2>&1
[ $? -eq 1 ] || fail "an unknown session did not give status 1"
"$report" --bogus "$hand" >/dev/null 2>&1
[ $? -eq 2 ] || fail "a bad option did not give status 2"

# --- Records that once made the report go wrong ----------------------------------------------
# The run's first row, with another session id (N in its first eight and its last twelve digits)
# and fields changed: with_id N [FIELD=VALUE]..., fields counted from 1.
template=$(sed -n '2{s/\r$//;p}' "$record")
with_id() {
  local n=$1
  shift
  LC_ALL=C awk -F, -v OFS=, -v id="$(printf '%08d-bbbb-4ccc-8ddd-%012d' "$n" "$n")" -v sets="$*" '{
    $4 = id
    k = split(sets, pairs, " ")
    for (i = 1; i <= k; i++) { split(pairs[i], kv, "="); $(kv[1]) = kv[2] }
    printf "%s\r\n", $0
  }' <<<"$template"
}
# The same test abandoned after three positions: the count of their right answers, no score, and
# the twelve positions after them empty.
abandoned() {
  LC_ALL=C awk -F, -v OFS=, -v id="$(printf '%08d-bbbb-4ccc-8ddd-%012d' "$1" "$1")" '{
    $4 = id; $5 = "abandoned"; $6 = 3
    $19 = $31 + $36 + $41
    for (i = 20; i <= 23; i++) $i = ""
    for (i = 43; i <= NF; i++) $i = ""
    printf "%s\r\n", $0
  }' <<<"$template"
}
start=$(head -n 1 "$record")
bad_name=$'\xff\xfeLI'
{ printf '%s\n' "$start"; with_id 1; with_id 2; } >"$work/two.csv"
{ printf '%s\n' "$start"; with_id 3; with_id 4; } >"$work/other.csv"
{ printf '%s\n' "$start"; with_id 1; with_id 2; with_id 1; } >"$work/repeat.csv"
{ printf '%s\n' "$start"; with_id 1 "11=$bad_name"; with_id 2; } >"$work/utf8.csv"
{ printf '%s\n' "$start"; with_id 1 '11="OPEN'; with_id 2; with_id 3; } >"$work/quote.csv"
# A name of 10 MB, too long to pass as one argument.
huge=$(with_id 1 11=HUGE)
{
  printf '%s\n%s' "$start" "${huge%%HUGE*}"
  head -c 10000000 /dev/zero | tr '\0' x
  printf '%s' "${huge#*HUGE}"
  with_id 2
} >"$work/huge.csv"
{ printf '%s\n' "$start"; with_id 1; abandoned 2; } >"$work/quit.csv"
{ printf '%s\n' "$start"; with_id 1 "9=王老师" '10="一中,二楼"'; } >"$work/examiner.csv"
# Two sessions of the same second whose ids begin alike: two reports, the second named by its
# whole id.
{ printf '%s\n' "$start"; with_id 1 | sed 's/^\([^,]*,[^,]*,[^,]*,\)[0-9a-f]\{8\}/\1abcdef01/'
  with_id 2 | sed 's/^\([^,]*,[^,]*,[^,]*,\)[0-9a-f]\{8\}/\1abcdef01/'; } >"$work/twins.csv"
{ printf '%s\n' "$start"; for n in $(seq 1 501); do with_id "$n"; done; } >"$work/many.csv"

# report_case NAME "RECORDS" "OPTIONS" SESSIONS PDFS STDERR...: the report of those records (in
# the work folder) counts SESSIONS completed tests in its group report, writes PDFS participant
# reports, a workbook whose every part is well-formed XML, and says each STDERR on standard error.
report_case() {
  local name=$1 records=$2 options=$3 sessions=$4 pdfs=$5 dir=$work/case-$1 args=() r
  shift 5
  for r in $records; do args+=("$work/$r"); done
  # shellcheck disable=SC2086 # the options are words
  "$report" --out "$dir" $options "${args[@]}" >"$dir.stdout" 2>"$dir.stderr" ||
    fail "$name: peklar-report failed: $(head -c 300 "$dir.stderr")"
  for expected in "$@"; do
    grep -qF -- "$expected" "$dir.stderr" || fail "$name: standard error lacks '$expected': $(head -c 300 "$dir.stderr")"
  done
  [ "$#" -gt 0 ] || [ ! -s "$dir.stderr" ] || fail "$name: complaints: $(head -c 300 "$dir.stderr")"
  pdftotext "$dir/group.pdf" - | grep -qE "Completed tests +$sessions（" ||
    pdftotext -layout "$dir/group.pdf" - | grep -qE "Completed tests +$sessions（" ||
    fail "$name: the group report does not count $sessions completed tests"
  [ "$(find "$dir" -name 'participant-*.pdf' | wc -l)" -eq "$pdfs" ] ||
    fail "$name: $(find "$dir" -name 'participant-*.pdf' | wc -l) participant reports, not $pdfs"
  xml_check "$dir/results.xlsx"
}
report_case same-record-twice "two.csv two.csv" "" 2 2 \
  "two.csv: line 2: session 00000001-bbbb-4ccc-8ddd-000000000001 is the session of $work/two.csv line 2 again: counted once"
report_case repeated-session "repeat.csv" "" 2 2 "repeat.csv: line 4: session" "line 2 again: counted once"
report_case two-records "two.csv other.csv" "" 4 4
report_case invalid-utf8 "utf8.csv" "" 2 2 "utf8.csv: line 2: name holds bytes that are not UTF-8"
report_case open-quote "quote.csv" "" 2 2 "quote.csv: line 2: a quote is not closed before line 3: skipped"
report_case huge-field "huge.csv" "" 1 1 "huge.csv: line 2: field 11 is longer than 4096 bytes: skipped"
report_case not-completed "quit.csv" "" 1 2
report_case many "many.csv" "" 501 0 "501 sessions: the participant reports are written by default for at most 500"
report_case many-asked "many.csv repeat.csv" "--participants --group --workbook" 501 501 "counted once"
has "$(participant_pdf "$work/case-invalid-utf8" 00000001)" "�LI"
report_case same-short-id "twins.csv" "" 2 2
[ -n "$(find "$work/case-same-short-id" -name 'participant-*-abcdef01.pdf')" ] &&
  [ -n "$(find "$work/case-same-short-id" -name 'participant-*-abcdef01-bbbb-4ccc-8ddd-000000000002.pdf')" ] ||
  fail "two sessions of one short id: $(ls "$work/case-same-short-id")"
report_case examiner-and-site "examiner.csv" "" 1 1
has "$(participant_pdf "$work/case-examiner-and-site" 00000001)" "主试 Examiner" "王老师" "地点 Site" "一中,二楼"
has "$(participant_pdf "$work/case-not-completed" 00000002)" \
  "中途退出 abandoned" "no score" "未作答 not answered"
has "$work/case-not-completed/group.pdf" "未完成的测验 Tests not completed" "中途退出 abandoned 1" \
  "被中断 interrupted 0"
# The abandoned row counts the right answers among its three (the template's first three).
right_of_three=$(LC_ALL=C awk -F, '{ print $31 + $36 + $41 }' <<<"$template")
pdftotext -layout "$work/case-not-completed/group.pdf" - |
  grep -qE "WANG FANG +$right_of_three ?/ ?3 +中途退出 abandoned" ||
  fail "the abandoned test is not listed apart"
echo "report test: passed ($work)"
