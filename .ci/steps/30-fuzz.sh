#!/usr/bin/env bash
# A short fuzzing run of the module's entry on every CI run; fuzz/run.sh runs longer.
set -euo pipefail
cd "$(dirname "$0")/../.."
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
status=0
bash fuzz/run.sh 60 >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  tail -n 80 "$log"
else
  grep -E '^(Done|stat::)' "$log" || true
fi
exit "$status"
