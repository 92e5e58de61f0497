#!/usr/bin/env bash
# Checks that the program's folders include one way, as docs/ARCHITECTURE.md draws them:
#   platform -> core -> text -> {registration, administration, topten, scoring, screens} -> app
# A folder's program code includes only the folders this table allows it; its tests, test
# support and fuzz targets may use any folder but app/ (app/'s own tests aside), the virtual
# host included. The hosts, platform/sdl and platform/virtual, stand on platform/ alone, and no
# program code includes either. Inside platform/ the includes follow the order of the table
# further down.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
  [platform]="platform"
  [platform/sdl]="platform platform/sdl"
  [platform/virtual]="platform platform/virtual"
  [core]="platform core"
  [text]="platform core text"
  [registration]="platform core text registration"
  [administration]="platform core text administration"
  [topten]="platform core text registration topten"
  [scoring]="platform core text registration administration scoring"
  [screens]="platform core text screens"
  [app]="platform core text registration administration topten scoring screens app"
)

status=0
for folder in "${!allowed[@]}"; do
  while IFS= read -r file; do
    case "$file" in
      *Test.cpp | *TestSupport.h | *Fuzzer.cpp) test_code=1 ;;
      *) test_code=0 ;;
    esac
    while IFS= read -r included; do
      target=${included%/*}
      # platform/X.h belongs to platform, platform/sdl/X.h to platform/sdl.
      ok=0
      for a in ${allowed[$folder]}; do [ "$target" = "$a" ] && ok=1; done
      if [ $ok = 0 ] && [ $test_code = 1 ] && [ "$target" != app ]; then ok=1; fi
      if [ $ok = 0 ]; then
        echo "$file includes $included, outside what $folder/ may use"
        status=1
      fi
    done < <(sed -n 's/^#include "\([a-z]*\(\/[a-z]*\)*\/[A-Za-z0-9]*\.h\)".*/\1/p' "$file" |
      grep -E '^(platform|core|text|registration|administration|topten|scoring|screens|app)/')
  done < <(git ls-files "$folder/*.cpp" "$folder/*.h" | awk -F/ -v f="$folder" '
    { dir = $1; for (i = 2; i < NF; i++) dir = dir "/" $i; if (dir == f) print }')
done
# Inside platform/ the files keep an order of their own, from the bottom up: the parts that need
# nothing of the platform, the host interface with the state it presents, then the operations on
# it (the pacing, the files, the sound, the display, the keyboard, the clock) and last the reset
# of them all. A file (X.h and X.cpp count as one, by name) includes only files of its own row or
# of a row below it; every program file of platform/ must stand in a row. Tests and test support
# stand above the whole order.
platform_rows=(
  "Failure Cp437Font Gb2312 LocalSeconds Station FileSystemCalls DisplayState MediumState SharedFolder"
  "OperatorText StartNotice"
  "FileErrors Numbers TextScreenDump"
  "Host"
  "Pacing IdleDelay MusicText"
  "SafeOpen"
  "FileTable NumberedFiles"
  "RandomFiles InputFiles OutputFiles RunDirectory MediumProbe"
  "SafeReplace RunDirectoryReasons RunDirectoryLock"
  "Sound"
  "DisplayPage"
  "Display Drawing Blocks TextOutput"
  "PairGlyphs Keyboard"
  "Clock"
  "Reset"
)
declare -A platform_row=()
for i in "${!platform_rows[@]}"; do
  for name in ${platform_rows[$i]}; do platform_row[$name]=$i; done
done
while IFS= read -r file; do
  case "$file" in
    *Test.cpp | *TestSupport.h | *Fuzzer.cpp) continue ;;
  esac
  name=${file#platform/}
  name=${name%.*}
  if [ -z "${platform_row[$name]:-}" ]; then
    echo "$file stands in no row of platform/'s order (scripts/check-layers.sh)"
    status=1
    continue
  fi
  while IFS= read -r included; do
    other=${included#platform/}
    other=${other%.h}
    if [ -z "${platform_row[$other]:-}" ]; then
      echo "$file includes $included, which stands in no row of platform/'s order"
      status=1
    elif [ "${platform_row[$other]}" -gt "${platform_row[$name]}" ]; then
      echo "$file includes $included, above it in platform/'s order"
      status=1
    fi
  done < <(sed -n 's/^#include "\(platform\/[A-Za-z0-9]*\.h\)".*/\1/p' "$file")
done < <(git ls-files 'platform/*.cpp' 'platform/*.h' | grep -v '^platform/.*/')

[ $status = 0 ] && echo "layers: every include goes one way, inside platform/ too"
exit $status
