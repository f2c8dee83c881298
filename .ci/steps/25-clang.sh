#!/usr/bin/env bash
# The native build and the whole test suite once more with clang, warnings fatal, so code
# that only one compiler accepts, or builds differently (the module's export names), fails
# CI. The cross builds stay on mingw GCC.
set -euo pipefail
cd "$(dirname "$0")/../.."
for tool in clang clang++; do
  command -v "$tool" >/dev/null || { echo "25-clang: $tool is missing" >&2; exit 1; }
done
CC=clang CXX=clang++ cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZORTANA_WERROR=ON -DZORTANA_TESTS=ON -DZORTANA_QT=ON -DZORTANA_TTY=ON -DZORTANA_BENCH=OFF \
  >/dev/null
cmake --build build-clang
ctest --test-dir build-clang --output-on-failure -j"$(nproc)"
