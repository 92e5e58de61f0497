#!/usr/bin/env bash
# Installs what is needed, builds and runs every test.
#   test.sh             the normal build, in build/
#   test.sh --sanitize  a build with AddressSanitizer and UndefinedBehaviorSanitizer, in build-sanitize/
# PEKLAR_WERROR=ON (as CI sets it) makes the project's compiler warnings errors.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-packages.sh"
werror=(-DPEKLAR_WERROR="${PEKLAR_WERROR:-OFF}")
if [ "${1:-}" = "--sanitize" ]; then
  dir="$top/build-sanitize"
  "$top/scripts/build.sh" "$dir" -DCMAKE_BUILD_TYPE=Debug -DPEKLAR_SANITIZE=ON "${werror[@]}"
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
else
  dir="$top/build"
  "$top/scripts/build.sh" "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${werror[@]}"
fi
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" --timeout 600
