#!/usr/bin/env bash
# Builds and runs every test: the CTest suites, then the extra suites of
# scripts/tests.d (cross builds and runs under Wine).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"
for suite in scripts/tests.d/*.sh; do
  [ -e "$suite" ] || continue
  echo "== $suite"
  bash "$suite"
done
