#!/usr/bin/env bash
# The conformance suite's Win32 surface, once the Windows suite (scripts/tests.d) has cross
# built zortana.exe: CTest runs before that build and so skips this surface. Here every
# tool and the program are there, so a skip is a failure of the run.
set -euo pipefail
cd "$(dirname "$0")/../.."
status=0
python3 tests/conformance/conformance.py build/cli/zortana win32 || status=$?
if [ "$status" -eq 77 ]; then
  echo "conformance win32: could not run (see the line above); the Windows suite builds zortana.exe first" >&2
  exit 1
fi
exit "$status"
