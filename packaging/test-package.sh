#!/bin/bash
# Builds the Debian package, unpacks it into a scratch root (dpkg-deb -x: no root rights, no
# change to the system) and checks what it installs: the package fields, the files and the data,
# a short scripted run of the installed peklar-headless, and the launcher preparing the run
# directory, with a stand-in program and then with the real one on SDL's dummy drivers.
#
#   test-package.sh CPACK CPACK_CONFIG DATA_DIR WORK_DIR VERSION
#
# DATA_DIR is the build's assembled run-time data, which the package must hold unchanged.
# WORK_DIR is emptied first and keeps everything for inspection afterwards. Exit status 77: the
# test was skipped because dpkg-deb is missing.
set -u

if [ $# -ne 5 ]; then
  echo "usage: $0 CPACK CPACK_CONFIG DATA_DIR WORK_DIR VERSION" >&2
  exit 2
fi
cpack=$1 config=$2 data=$3 work=$4 version=$5

if ! command -v dpkg-deb >/dev/null; then
  echo "package test: dpkg-deb is not installed; skipped"
  exit 77
fi

fail() {
  echo "package test: $*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work" || fail "cannot create $work"

# --- The package ---------------------------------------------------------------------------
if ! timeout 480 "$cpack" --config "$config" -G DEB -B "$work/cpack" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  # CPack builds the project first; a failing build is reported in this log.
  find "$work/cpack" -name PreinstallOutput.log -exec tail -n 40 {} + >&2
  fail "cpack failed"
fi
debs=("$work"/cpack/peklar_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single peklar_*.deb in $work/cpack"
deb=${debs[0]}

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = peklar ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] ||
  fail "Architecture is '$(field Architecture)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
depends=$(field Depends)
for lib in libsdl2-2.0-0 libpng16-16; do
  # A dependency is a whole name in the comma-separated list, with or without a version.
  [[ ", $depends," == *", $lib "* || ", $depends," == *", $lib,"* ]] ||
    fail "Depends lacks $lib: $depends"
done

root=$work/root
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"

# Everything lies under /usr, and the programs are where the launcher looks for them.
[ "$(cd "$root" && ls -A)" = usr ] || fail "the package installs outside /usr: $(cd "$root" && ls -A)"
for f in usr/bin/peklar usr/bin/peklar-headless usr/bin/peklar-report usr/bin/peklar-records \
  usr/bin/peklar-norms-from-results usr/libexec/peklar/peklar usr/libexec/peklar/peklar-message; do
  [ -f "$root/$f" ] && [ -x "$root/$f" ] || fail "$f is missing or not executable"
done
[ "$(head -c 9 "$root/usr/bin/peklar")" = '#!/bin/sh' ] || fail "usr/bin/peklar is not the launcher"
for f in usr/bin/peklar-headless usr/bin/peklar-report usr/bin/peklar-records \
  usr/bin/peklar-norms-from-results usr/libexec/peklar/peklar usr/libexec/peklar/peklar-message; do
  [ "$(head -c 4 "$root/$f" | od -An -c | tr -d ' ')" = 177ELF ] || fail "$f is not a program"
done

# The data: exactly the build's data files, byte for byte, including the glyph store and norms.
installed=$root/usr/share/peklar/data
[ -d "$installed" ] || fail "no usr/share/peklar/data"
for f in HZIDX.LIB HZSML.LIB PERCENT.DAT PEKLAR.DOC; do
  [ -s "$installed/$f" ] || fail "the installed data lacks $f"
done
expected=$(cd "$data" && find . -maxdepth 1 -type f \( -name '*.FIG' -o -name '*.DAT' -o -name '*.LIB' -o -name '*.DOC' \) \
  -printf '%f\n' | LC_ALL=C sort)
actual=$(cd "$installed" && ls -A | LC_ALL=C sort)
[ "$expected" = "$actual" ] ||
  fail "installed data differs from $data: $(diff <(echo "$expected") <(echo "$actual") | tr '\n' ' ')"
while read -r f; do
  cmp -s "$data/$f" "$installed/$f" || fail "installed $f differs from the build's"
done <<<"$expected"

# The manuals, in section 1, one for every command (the headless runner's page is a link to
# peklar's), without groff warnings.
man=$root/usr/share/man/man1
for page in peklar peklar-report peklar-records peklar-norms-from-results; do
  [ -f "$man/$page.1.gz" ] || fail "no man1/$page.1.gz"
  if command -v groff >/dev/null; then
    warnings=$(gzip -dc "$man/$page.1.gz" | groff -man -ww -z -Tutf8 2>&1)
    [ -z "$warnings" ] || fail "the manual $page.1 has groff warnings: $warnings"
  fi
done
[ -L "$man/peklar-headless.1.gz" ] && [ "$(readlink "$man/peklar-headless.1.gz")" = peklar.1.gz ] ||
  fail "man1/peklar-headless.1.gz is not a link to peklar.1.gz"
for f in "$root"/usr/bin/*; do
  [ -e "$man/${f##*/}.1.gz" ] || fail "${f##*/} has no manual page"
done

# The documents, the copyright file with the licences of the shapes taken from other packages,
# the changelog, the icon.
doc=$root/usr/share/doc/peklar
for f in copyright changelog.gz README.md RESULTS-RECORD.md REPORTS.md DATA.md HEADLESS.md \
  ARCHITECTURE.md CHANGES.md; do
  [ -s "$doc/$f" ] || fail "no usr/share/doc/peklar/$f"
done
# Every link of the installed README that is not a web address reaches an installed file.
links=$(grep -o '\](\([^)]*\))' "$doc/README.md" | sed 's/^](//; s/)$//; s/#.*//' | grep -v '^[a-z]*:' || true)
[ -n "$links" ] || fail "the installed README has no links to check"
while read -r link; do
  [ -f "$doc/$link" ] || fail "the installed README links to $link, which is not installed"
done <<<"$links"
# A document under docs/ that it names is one of the sources, and it says so.
! grep 'docs/[A-Z]' "$doc/README.md" | grep -qv 'of the sources' ||
  fail "the installed README names documents under docs/ as if they were installed"
for text in "License: GPL-2+" "unifont" "console-data" "HZSML.LIB"; do
  grep -qF "$text" "$doc/copyright" || fail "the copyright file does not name $text"
done
gzip -dc "$doc/changelog.gz" | head -1 | grep -q "^peklar ($version) " || fail "the changelog does not begin with $version"
[ -s "$root/usr/share/icons/hicolor/scalable/apps/peklar.svg" ] || fail "no icon"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer '$(field Maintainer)' is not Name <address>"

# lintian at its default level: no error and no warning.
if command -v lintian >/dev/null; then
  lintian --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1
  if grep -E '^[EW]: ' "$work/lintian.txt"; then
    fail "lintian reports errors or warnings (see $work/lintian.txt)"
  fi
fi
desktop=$root/usr/share/applications/peklar.desktop
[ -f "$desktop" ] || fail "no applications/peklar.desktop"
for line in '[Desktop Entry]' Type=Application Exec=peklar Terminal=false Icon=peklar; do
  grep -qxF "$line" "$desktop" || fail "the desktop entry lacks $line"
done
grep -qE '^Categories=(.*;)?Education;' "$desktop" || fail "the desktop entry is not in Education"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
fi

# --- peklar-headless from the unpacked root -----------------------------------------------------
# Whatever the program shows by then, a run that waits and takes a picture ends with the farewell
# (0) or is stopped by --max-seconds (3); an error page (1) would mean the data is unusable.
hrun=$work/headless/run
mkdir -p "$hrun" && cp "$installed"/* "$hrun/" || fail "cannot prepare $hrun"
printf 'shot first\nwait 5\nkey Space\nwait 5\n' >"$work/headless/script"
(cd "$hrun" && timeout 120 "$root/usr/bin/peklar-headless" --script "$work/headless/script" \
  --shots "$work/headless/shots" --max-seconds 20 >"$work/headless/stdout" 2>"$work/headless/stderr")
status=$?
[ $status -eq 0 ] || [ $status -eq 3 ] ||
  fail "installed peklar-headless ended with status $status: $(cat "$work/headless/stderr")"
# A run still going when the script was done has waited for input, so the picture was taken.
[ $status -ne 3 ] || [ -s "$work/headless/shots/first.png" ] || fail "no screenshot from peklar-headless"

# --- The launcher ----------------------------------------------------------------------------
# A copy of the unpacked root whose program is a stand-in: it records where it was started and
# with how many arguments, then ends with $STAND_IN_STATUS.
fake=$work/fake-root
cp -a "$root" "$fake" || fail "cannot copy the unpacked root"
cat >"$fake/usr/libexec/peklar/peklar" <<'EOF'
#!/bin/sh
printf '%s\n%s\n' "$(pwd -P)" "$#" >"$STAND_IN_LOG"
[ -z "${STAND_IN_PAGE-}" ] || printf '%s\n' "$STAND_IN_PAGE"
exit "${STAND_IN_STATUS:-0}"
EOF
chmod 755 "$fake/usr/libexec/peklar/peklar"
# Installed data may be read-only; the copies must still be writable (the glyph store grows).
chmod a-w "$fake/usr/share/peklar/data"/*

# launch SHELL HOME XDG_DATA_HOME CWD [ARG...]: runs the stand-in's launcher from CWD with a
# clean environment; HOME or XDG_DATA_HOME given as "-" is left unset. Sets $status.
log=$work/stand-in.log
launch() {
  local shell=$1 home=$2 xdg=$3 cwd=$4
  shift 4
  local env_args=(PATH="$PATH" STAND_IN_LOG="$log" STAND_IN_STATUS="${STAND_IN_STATUS:-0}")
  [ "$home" = - ] || env_args+=(HOME="$home")
  [ "$xdg" = - ] || env_args+=(XDG_DATA_HOME="$xdg")
  rm -f "$log"
  mkdir -p "$cwd"
  (cd "$cwd" && env -i "${env_args[@]}" timeout 60 "$shell" "$fake/usr/bin/peklar" "$@" \
    >"$work/launcher.stdout" 2>"$work/launcher.stderr")
  status=$?
}

# expect_run_dir DIR: the stand-in ran in DIR with no arguments, DIR holds every installed data
# file, each owner-writable, and no temporary file is left behind.
expect_run_dir() {
  local dir=$1
  [ $status -eq 0 ] || fail "launcher ended with $status: $(cat "$work/launcher.stderr")"
  [ -f "$log" ] || fail "the launcher did not start the program"
  [ "$(sed -n 1p "$log")" = "$(cd "$dir" && pwd -P)" ] ||
    fail "the program ran in $(sed -n 1p "$log"), not in $dir"
  [ "$(sed -n 2p "$log")" = 0 ] || fail "the program was given arguments"
  for f in "$installed"/*; do
    local name=${f##*/}
    [ -f "$dir/$name" ] || fail "$name was not copied into $dir"
    [ "$(stat -c %A "$dir/$name" | cut -c3)" = w ] || fail "$dir/$name is not writable"
  done
  [ -z "$(find "$dir" -name '.*peklar-new*')" ] || fail "temporary files left in $dir"
}

shells=(sh)
[ "$(readlink -f /bin/sh)" != "$(command -v bash)" ] && shells+=(bash)
for shell in "${shells[@]}"; do
  t=$work/launcher-$shell

  # Fresh home, XDG_DATA_HOME unset, empty or relative: ~/.local/share/peklar, made private,
  # with every data file identical to the installed one; a relative value creates nothing.
  for xdg in - "" "relative/share"; do
    home=$t/home-$(echo "x$xdg" | tr -c 'a-z\n' '_')
    launch "$shell" "$home" "$xdg" "$t/cwd"
    expect_run_dir "$home/.local/share/peklar"
    for d in .local .local/share .local/share/peklar; do
      [ "$(stat -c %a "$home/$d")" = 700 ] || fail "$shell: $home/$d is not 0700"
    done
    diff -r "$installed" "$home/.local/share/peklar" >/dev/null || fail "$shell: copies differ"
    [ ! -e "$t/cwd/relative" ] || fail "$shell: a relative XDG_DATA_HOME was used"
  done

  # An absolute XDG_DATA_HOME whose name has blanks, glob characters and a dollar sign.
  xdg="$t/odd dir/*[a] \$x -n"
  launch "$shell" "$t/unused-home" "$xdg" "$t/cwd"
  expect_run_dir "$xdg/peklar"
  [ ! -e "$t/unused-home" ] || fail "$shell: HOME was used although XDG_DATA_HOME is set"

  # An existing run directory: the list, the record, the glyph bitmaps and a norms file under a
  # name in small letters are the user's and stay as they are; what is missing is copied.
  home=$t/home-kept
  run=$home/.local/share/peklar
  mkdir -p "$run" && chmod 755 "$run"
  echo "kept list" >"$run/peklar.b10"
  echo "kept record" >"$run/RESULTS.CSV"
  echo "kept glyphs" >"$run/HZSML.LIB"
  echo "own norms" >"$run/percent.dat"
  launch "$shell" "$home" - "$t/cwd"
  [ $status -eq 0 ] || fail "$shell: launcher ended with $status: $(cat "$work/launcher.stderr")"
  for pair in "peklar.b10:kept list" "RESULTS.CSV:kept record" "HZSML.LIB:kept glyphs" \
    "percent.dat:own norms"; do
    [ "$(cat "$run/${pair%%:*}")" = "${pair#*:}" ] || fail "$shell: ${pair%%:*} was overwritten"
  done
  [ ! -e "$run/PERCENT.DAT" ] || fail "$shell: PERCENT.DAT was put beside percent.dat"
  cmp -s "$installed/HZIDX.LIB" "$run/HZIDX.LIB" || fail "$shell: HZIDX.LIB was not copied"
  [ "$(stat -c %a "$run")" = 755 ] || fail "$shell: the mode of an existing run directory changed"
  ls "$run"/*.FIG >/dev/null 2>&1 || [ -z "$(ls "$installed"/*.FIG 2>/dev/null)" ] ||
    fail "$shell: the figure files were not copied"
  # A second start changes nothing.
  before=$(cd "$run" && ls -A | LC_ALL=C sort | xargs md5sum)
  launch "$shell" "$home" - "$t/cwd"
  [ $status -eq 0 ] && [ "$(cd "$run" && ls -A | LC_ALL=C sort | xargs md5sum)" = "$before" ] ||
    fail "$shell: a second start changed the run directory"

  # The program's exit status is the launcher's (it execs the program).
  STAND_IN_STATUS=5 launch "$shell" "$home" - "$t/cwd"
  [ $status -eq 5 ] || fail "$shell: the program's status 5 came back as $status"

  # No usable home: an error, and nothing is created.
  for bad_home in - "" "relative/home"; do
    launch "$shell" "$bad_home" - "$t/cwd-nohome"
    [ $status -eq 1 ] && [ ! -f "$log" ] || fail "$shell: HOME '$bad_home' gave status $status"
    [ -z "$(ls -A "$t/cwd-nohome")" ] || fail "$shell: HOME '$bad_home' created files"
  done

  # Started without a terminal on a display, a failure also reaches a message box.
  cat >"$fake/usr/libexec/peklar/peklar-message" <<EOF2
#!/bin/sh
printf '%s\\n' "\$1" >"$work/message-box.log"
EOF2
  chmod 755 "$fake/usr/libexec/peklar/peklar-message"
  rm -f "$work/message-box.log"
  (cd "$t/cwd-nohome" && env -i PATH="$PATH" DISPLAY=:99 STAND_IN_LOG="$log" timeout 60 "$shell" \
    "$fake/usr/bin/peklar" >/dev/null 2>&1 </dev/null)
  grep -q "^PEKLAR cannot start: HOME is not set" "$work/message-box.log" 2>/dev/null &&
    grep -q "^PEKLAR 无法启动：HOME 没有设为绝对路径" "$work/message-box.log" ||
    fail "$shell: a failure without a terminal showed no message box in both languages"
  rm -f "$work/message-box.log"
  launch "$shell" - - "$t/cwd-nohome"
  [ ! -e "$work/message-box.log" ] || fail "$shell: a message box without a display"

  # Started without a terminal on a display, a run that ends on an error page (status 1) shows
  # the page in a message box too; its standard output and status stay the program's. A run
  # that ends otherwise shows no box.
  for case in "1:box" "0:none" "5:none"; do
    rm -f "$work/message-box.log"
    (cd "$t/cwd" && env -i PATH="$PATH" HOME="$home" DISPLAY=:99 STAND_IN_LOG="$log" \
      STAND_IN_STATUS="${case%%:*}" STAND_IN_PAGE="  Error level is 61 " timeout 60 "$shell" \
      "$fake/usr/bin/peklar" >"$work/launcher.stdout" 2>/dev/null </dev/null)
    status=$?
    [ $status -eq "${case%%:*}" ] || fail "$shell: status ${case%%:*} came back as $status"
    [ "$(cat "$work/launcher.stdout")" = "  Error level is 61 " ] ||
      fail "$shell: the page did not reach standard output: $(cat "$work/launcher.stdout")"
    if [ "${case#*:}" = box ]; then
      grep -q "Error level is 61" "$work/message-box.log" 2>/dev/null &&
        grep -q "^PEKLAR 因错误而停止" "$work/message-box.log" &&
        grep -q "^PEKLAR stopped on an error" "$work/message-box.log" ||
        fail "$shell: an error page without a terminal showed no message box, in both languages"
    else
      [ ! -e "$work/message-box.log" ] || fail "$shell: status ${case%%:*} showed a message box"
    fi
  done
  rm -f "$work/message-box.log"

  # The launcher's own options: nothing is prepared or started.
  launch "$shell" "$t/home-opt" - "$t/cwd" --version
  [ $status -eq 0 ] && [ "$(cat "$work/launcher.stdout")" = "peklar $version" ] &&
    [ ! -f "$log" ] && [ ! -e "$t/home-opt" ] || fail "$shell: --version gave status $status: $(cat "$work/launcher.stdout")"
  # What it does not take is named, in both languages, before the usage; nothing is started.
  for bad in "--frobnicate|unknown option: --frobnicate|无法识别的选项：--frobnicate" \
    "extra|peklar takes no arguments: extra|不需要参数：extra" \
    "--version x|nothing may follow --version: x|--version 后面不能再有参数：x"; do
    IFS='|' read -r args english chinese <<<"$bad"
    # shellcheck disable=SC2086 # the arguments of the case, split at the blank
    launch "$shell" "$t/home-opt" - "$t/cwd" $args
    [ $status -eq 2 ] && [ ! -f "$log" ] && [ ! -e "$t/home-opt" ] ||
      fail "$shell: '$args' gave status $status"
    grep -qxF "peklar: $english" "$work/launcher.stderr" &&
      grep -qxF "peklar: $chinese" "$work/launcher.stderr" &&
      grep -q "^用法 usage: peklar" "$work/launcher.stderr" ||
      fail "$shell: '$args' was not named: $(cat "$work/launcher.stderr")"
  done
done

# Started through a symbolic link elsewhere (as from a games directory), the launcher still
# finds the program and the data beside its real place.
mkdir -p "$work/links"
ln -s "$fake/usr/bin/peklar" "$work/links/peklar"
rm -f "$log"
(cd "$work" && env -i PATH="$PATH" HOME="$work/home-link" STAND_IN_LOG="$log" timeout 60 \
  "$work/links/peklar" >"$work/launcher.stdout" 2>"$work/launcher.stderr")
status=$?
expect_run_dir "$work/home-link/.local/share/peklar"

# The real program through the real launcher, on SDL's dummy drivers: it runs with no window and
# no sound. A run still going after a few seconds is ended with SIGTERM, which the program takes
# as a closed window: it ends with status 0.
home=$work/home-real
(cd "$work" && env -i PATH="$PATH" HOME="$home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  timeout --preserve-status -k 10 8 "$root/usr/bin/peklar" \
  >"$work/real.stdout" 2>"$work/real.stderr")
status=$?
[ $status -eq 0 ] || fail "the installed peklar ended with status $status: $(cat "$work/real.stderr")"
for f in "$installed"/*; do
  [ -f "$home/.local/share/peklar/${f##*/}" ] || fail "the installed peklar's run directory lacks ${f##*/}"
done

echo "package test: passed ($deb, work directory $work)"
