#!/usr/bin/env bash
# Configures and builds the project in build/ with warnings fatal. Extra arguments are
# passed on to CMake's configure step; ZORTANA_BUILD_TARGETS (space-separated) builds
# only those targets.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORTANA_WERROR=ON "$@" >/dev/null
targets=()
[ -n "${ZORTANA_BUILD_TARGETS:-}" ] && read -ra targets <<<"$ZORTANA_BUILD_TARGETS"
cmake --build build ${targets[@]:+--target "${targets[@]}"}
