#!/usr/bin/env bash
# The Release build as packages are made (GCC at -O3, warnings fatal, prefix /usr), and
# the package as a host developer meets it: installed to a temporary prefix, two consumer
# projects built against it (tests/consumer/run.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build-release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORTANA_WERROR=ON \
  -DCMAKE_INSTALL_PREFIX=/usr -DZORTANA_BENCH=OFF >/dev/null
cmake --build "$build"
bash tests/consumer/run.sh "$build"
