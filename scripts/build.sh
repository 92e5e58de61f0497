#!/usr/bin/env bash
# Configures and builds one of the presets of CMakePresets.json (default in build/, release in
# build-release/, sanitize in build-sanitize/, fuzz in build-fuzz/):
#   build.sh PRESET [cmake options...]
set -euo pipefail
preset=$1; shift
cd "$(dirname "$0")/.."
cmake --preset "$preset" "$@" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
