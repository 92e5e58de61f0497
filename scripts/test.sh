#!/usr/bin/env bash
# Installs what is needed, builds and runs every test.
#   test.sh             the normal build, in build/
#   test.sh --sanitize  a build with AddressSanitizer and UndefinedBehaviorSanitizer, in build-sanitize/
# PEKLAR_WERROR=ON (as CI sets it) makes the project's compiler warnings errors.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-packages.sh"
werror=(-DPEKLAR_WERROR="${PEKLAR_WERROR:-OFF}")
# The presets of CMakePresets.json: default in build/, sanitize in build-sanitize/ (whose test
# preset sets the sanitizers' options).
preset=default
if [ "${1:-}" = "--sanitize" ]; then preset=sanitize; fi
"$top/scripts/build.sh" "$preset" "${werror[@]}"
cd "$top"
ctest --preset "$preset" -j "$(nproc)"
