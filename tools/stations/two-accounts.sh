#!/usr/bin/env bash
# Two user accounts sharing one run directory, as the stations of a lab where each logs in as its
# own user: account A does a test's saves (station-child: the record's row and the list), then
# account B does the same, then each account's start-up check (peklar-headless) is read.
#
#   two-accounts.sh --child STATION-CHILD --headless PEKLAR-HEADLESS --data DATA-DIR
#
# The folders are made in a fresh directory under the system's temporary directory, which every
# account may enter (the build tree need not be).
#
# In each kind of folder:
# - set-group-id and writable by the group (2770, the lab's group): A's files are the group's
#   (0660), so B appends its row, replaces the list with both results, and neither is told
#   anything before the title;
# - writable by the group without set-group-id (0770): A's files are A's alone (0600), so B
#   writes nothing and is told so before the title;
# - sticky and writable by all, the folder of the lab's group (1777): A's files are the group's,
#   so B appends its row, but only A may replace the list (the sticky bit), and B is told that;
# - sticky and writable by all, of a group A is not in (1777, as /tmp): A's files stay A's alone.
# The accounts (peklar-lab-a, peklar-lab-b, both in the group peklar-lab) are made by the
# superuser; without it the test is skipped (exit 77).
set -euo pipefail

usage="usage: two-accounts.sh --child STATION-CHILD --headless PEKLAR-HEADLESS --data DIR"
child='' headless='' data=''
while [ $# -ge 2 ]; do
  case $1 in
    --child) child=$(realpath "$2") ;;
    --headless) headless=$(realpath "$2") ;;
    --data) data=$(realpath "$2") ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
  shift 2
done
[ $# -eq 0 ] && [ -n "$child" ] && [ -n "$headless" ] && [ -n "$data" ] || {
  echo "$usage" >&2
  exit 2
}
if [ "$(id -u)" -ne 0 ]; then
  echo "two-accounts: skipped: only the superuser can make the two accounts this test needs"
  exit 77
fi

group=peklar-lab
a=peklar-lab-a
b=peklar-lab-b
getent group "$group" >/dev/null || groupadd --system "$group"
for user in "$a" "$b"; do
  id "$user" >/dev/null 2>&1 ||
    useradd --system --user-group --no-create-home --home-dir /nonexistent \
      --shell /usr/sbin/nologin "$user"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/peklar-two-accounts.XXXXXX")
trap 'cd / && rm -rf "$work"' EXIT
mkdir "$work/bin"
chmod 0755 "$work" "$work/bin"
cp "$child" "$headless" "$work/bin/"
chmod 0755 "$work/bin/"*
bin=$work/bin
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# as ACCOUNT COMMAND...: runs the command as that account, its own group first and the lab's
# group beside it, without the superuser's capabilities, with the usual umask.
as() {
  local user=$1
  shift
  (umask 022 && setpriv --reuid="$user" --regid="$user" --groups="$group" --inh-caps=-all -- \
    env HOME=/nonexistent "$@")
}

# station ACCOUNT NAME COUNT: one station's saves in the current directory.
station() {
  local out
  out=$(printf g | as "$1" "$bin/station-child" "$2" "$3") || fail "station-child as $1 failed"
  case $out in *D*) ;; *) fail "station-child as $1 did not finish: $out" ;; esac
}

# told ACCOUNT: what the start-up check tells that account in the current directory (the line
# of the headless runner's standard error; empty when the directory can take everything).
told() {
  as "$1" "$bin/peklar-headless" --max-seconds 1 2>&1 >/dev/null |
    grep 'cannot take everything written there' || true
}

# mode_of FILE: "MODE OWNER GROUP".
mode_of() {
  stat -c '%a %U %G' "$1"
}

# expect_made MODE OWNER GROUP: the files the saves made have that mode, owner and group.
expect_made() {
  local f
  for f in RESULTS.CSV peklar.b10 peklar.lck; do
    [ "$(mode_of "$f")" == "$*" ] || fail "$f is $(mode_of "$f"), expected $*"
  done
}

rows_of() {
  local n
  n=$(wc -l <RESULTS.CSV 2>/dev/null || echo 1)
  echo $((n - 1))
}

# folder NAME MODE GROUP: a fresh run directory with the program's data, set up as the
# documentation says: the group's, the glyph store writable for the group.
folder() {
  local dir=$work/$1
  mkdir "$dir"
  cp "$data"/* "$dir/"
  chgrp -R "$3" "$dir"
  chmod 0644 "$dir"/*
  chmod 0664 "$dir/HZIDX.LIB" "$dir/HZSML.LIB"
  chmod "$2" "$dir"
  cd "$dir"
}

echo "== a group folder (2770, set-group-id)"
folder group 2770 "$group"
station "$a" ALPHA 9
expect_made 660 "$a" "$group"
station "$b" BRAVO 12
[ "$(rows_of)" -eq 2 ] || fail "the record has $(rows_of) rows, expected A's and B's"
grep -q '^3,.*,ALPHA,' RESULTS.CSV && grep -q '^3,.*,BRAVO,' RESULTS.CSV || fail "a row is missing"
grep -q '^"BRAVO",12,' peklar.b10 && grep -q '^"ALPHA",9,' peklar.b10 || fail "the list lacks a result: $(head -3 peklar.b10)"
[ "$(mode_of peklar.b10)" == "660 $b $group" ] || fail "the list B saved is $(mode_of peklar.b10)"
for user in "$a" "$b"; do
  why=$(told "$user")
  [ -z "$why" ] || fail "$user is told: $why"
done
for f in RESULTS.CSV peklar.b10 peklar.lck; do echo "$f: $(mode_of "$f")"; done

echo "== a folder writable by the group, without set-group-id (0770)"
folder plain 0770 "$group"
station "$a" ALPHA 9
[ "$(mode_of RESULTS.CSV)" == "600 $a $a" ] || fail "A's record is $(mode_of RESULTS.CSV), expected A's alone"
station "$b" BRAVO 12
[ "$(rows_of)" -eq 1 ] || fail "the record has $(rows_of) rows, expected A's alone"
why=$(told "$b")
for words in "results record RESULTS.CSV will not be written: Permission denied" \
  "its lock file peklar.lck cannot be taken (Permission denied)"; do
  case $why in *"$words"*) ;; *) fail "B is not told: $words (told: $why)" ;; esac
done
echo "B is told: $why"

echo "== a sticky folder writable by all, of the lab's group (1777)"
folder sticky 1777 "$group"
station "$a" ALPHA 9
expect_made 660 "$a" "$group"
station "$b" BRAVO 12
[ "$(rows_of)" -eq 2 ] || fail "the record has $(rows_of) rows, expected A's and B's"
! grep -q BRAVO peklar.b10 || fail "B replaced A's list in a sticky folder"
why=$(told "$b")
words="the top-ten list peklar.b10 will not be saved: it belongs to another account and the run directory has the sticky bit"
case $why in *"$words"*) ;; *) fail "B is not told: $words (told: $why)" ;; esac
echo "B is told: $why"
[ -z "$(told "$a")" ] || fail "A is told: $(told "$a")"

echo "== a sticky folder writable by all, of a group A is not in (1777, as /tmp)"
folder tmp-like 1777 root
station "$a" ALPHA 9
expect_made 600 "$a" "$a"

if [ "$failures" -ne 0 ]; then
  echo "two-accounts: $failures failures"
  exit 1
fi
echo "two-accounts: every case as expected"
