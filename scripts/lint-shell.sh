#!/usr/bin/env bash
# Runs shellcheck at warning level over every shell script of the project: the scripts, the
# launcher's template and the scenario checks (sourced by bash).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-packages.sh"
cd "$top"
mapfile -t scripts < <(git ls-files '*.sh' '*.sh.in' '.ci/run')
mapfile -t checks < <(git ls-files 'scenarios/*.check')
shellcheck -S warning "${scripts[@]}"
shellcheck -S warning -s bash "${checks[@]}"
echo "shellcheck: ${#scripts[@]} scripts and ${#checks[@]} checks, no warning"
