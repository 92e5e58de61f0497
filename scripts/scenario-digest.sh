#!/usr/bin/env bash
# Prints one line per file that the scenarios left in a build (screenshots, sound logs, standard
# output and error, exit status, the run directory's files): its checksum and its path. Two
# builds whose digests are equal ran every scenario to the same bytes, which is how a change
# that must not alter behaviour (a move of files, a new layering) is checked:
#
#   ctest --test-dir build -L scenario && scripts/scenario-digest.sh build > before
#   ... change, rebuild, run the scenarios again ...
#   scripts/scenario-digest.sh build | diff before -
#
# The session id of a results record's row is a new random UUID in every run, so in the files
# named RESULTS.CSV each UUID is replaced by one placeholder before the checksum is taken.
set -euo pipefail
build=${1:?usage: scenario-digest.sh BUILD-DIR}
cd "$build/scenarios"
uuid='[0-9a-f]\{8\}-[0-9a-f]\{4\}-[0-9a-f]\{4\}-[0-9a-f]\{4\}-[0-9a-f]\{12\}'
find . -type f ! -path '*/CMakeFiles/*' ! -name '*.cmake' ! -name Makefile ! -name '*.md5' \
  ! -name CTestTestfile.cmake -print0 | LC_ALL=C sort -z |
  while IFS= read -r -d '' f; do
    case "$f" in
      */RESULTS.CSV) printf '%s  %s\n' "$(sed "s/$uuid/SESSION-ID/g" "$f" | md5sum | cut -d' ' -f1)" "$f" ;;
      *) md5sum "$f" ;;
    esac
  done
