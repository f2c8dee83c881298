#!/usr/bin/env bash
# Builds and runs every test: the CTest suites, then the extra suites of
# scripts/tests.d (cross builds and runs under Wine). Installs nothing: what the tests
# need comes with `bash scripts/setup.sh test`, and a missing library stops the build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh -DZORTANA_TESTS=ON -DZORTANA_BENCH=ON -DZORTANA_QT=ON -DZORTANA_TTY=ON
ctest --test-dir build --output-on-failure -j"$(nproc)"
for suite in scripts/tests.d/*.sh; do
  [ -e "$suite" ] || continue
  echo "== $suite"
  bash "$suite"
done
