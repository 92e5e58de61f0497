#!/usr/bin/env bash
# Checks that the program's folders include one way, as docs/ARCHITECTURE.md draws them:
#   platform -> core -> text -> {registration, administration, topten, scoring, screens} -> app
# A folder's program code includes only the folders this table allows it; its tests, test
# support and fuzz targets may use any folder but app/ (app/'s own tests aside), the virtual
# host included. The hosts, platform/sdl and platform/virtual, stand on platform/ alone, and no
# program code includes either.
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
[ $status = 0 ] && echo "layers: every include goes one way"
exit $status
