#!/usr/bin/env bash
# Configures and builds the project in build/ with warnings fatal (extra CMake arguments
# are passed on).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORTANA_WERROR=ON "$@" >/dev/null
cmake --build build
