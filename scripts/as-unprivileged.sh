#!/usr/bin/env bash
# Runs a test program as an ordinary user, for the tests that only such a user can meet (a
# directory without write permission stops everyone but the superuser).
#   as-unprivileged.sh PROGRAM [ARG...]
# An ordinary user runs it as it is. The superuser makes (once) the system user peklar-test,
# copies the program into a fresh directory that user may enter, and runs it there with that
# user's identity and no supplementary groups (setpriv), its temporary files in that directory.
set -euo pipefail
program=$(realpath "${1:?program}")
shift
if [ "$(id -u)" -ne 0 ]; then
  exec "$program" "$@"
fi
user=peklar-test
if ! id "$user" >/dev/null 2>&1; then
  useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user"
fi
place=$(mktemp -d)
trap 'rm -rf "$place"' EXIT
cp "$program" "$place/"
chown -R "$user:$user" "$place"
chmod 0755 "$place"
cd "$place"
status=0
setpriv --reuid="$user" --regid="$user" --clear-groups --inh-caps=-all -- \
  env TMPDIR="$place" HOME="$place" "$place/$(basename "$program")" "$@" || status=$?
exit $status
