#!/usr/bin/env bash
# Prints one line per file that the scenarios left in a build (screenshots, sound logs, standard
# output and error, exit status, the run directory's files): its checksum and its path. Two
# builds whose digests are equal ran every scenario to the same bytes, which is how a change
# that must not alter behaviour (a move of files, a new layering) is checked:
#
#   ctest --test-dir build -L scenario && scripts/scenario-digest.sh build > before
#   ... change, rebuild, run the scenarios again ...
#   scripts/scenario-digest.sh build | diff before -
set -euo pipefail
build=${1:?usage: scenario-digest.sh BUILD-DIR}
cd "$build/scenarios"
find . -type f ! -path '*/CMakeFiles/*' ! -name '*.cmake' ! -name Makefile ! -name '*.md5' \
  ! -name CTestTestfile.cmake -print0 | LC_ALL=C sort -z | xargs -0 md5sum
