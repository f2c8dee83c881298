#!/usr/bin/env bash
# Builds the fuzz target in build-fuzz (clang, sanitizers, libFuzzer) and fuzzes the
# module's entry for the given number of seconds (default 600), starting from the
# committed seeds. New inputs go to build-fuzz/corpus, failing ones to
# build-fuzz/artifacts. Further arguments go to libFuzzer (for example -jobs=4).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
shift || true
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZORTANA_FUZZ=ON -DZORTANA_TESTS=OFF -DZORTANA_BENCH=OFF -DZORTANA_QT=OFF \
  -DZORTANA_TTY=OFF -DZORTANA_WERROR=ON >/dev/null
cmake --build build-fuzz --target zortana_fuzz
mkdir -p build-fuzz/corpus build-fuzz/artifacts
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build-fuzz/fuzz/zortana_fuzz -max_total_time="$seconds" -max_len=2048 -print_final_stats=1 \
  -artifact_prefix=build-fuzz/artifacts/ "$@" build-fuzz/corpus fuzz/corpus
