#!/usr/bin/env bash
# Cross builds the resource files of M-ZOR.dll and zorrt.dll from nothing, several times
# in a row, each in a new build folder with no Wine prefix yet, and prints how many
# builds failed and in how many a build tool's Wine created the prefix itself (then two
# tools starting together race to create it, and one of them fails). The prefix must
# be made by the build's own step, before any tool starts. Exits 1 when any build
# failed or a tool created the prefix.
#
#   tests/module/win32/clean_builds.sh [RUNS (5)] [i686|x86_64 (x86_64)] [SOURCE (.)]
set -euo pipefail
runs=${1:-5}
arch=${2:-x86_64}
source=$(cd "${3:-.}" && pwd)
root=$(cd "$(dirname "$0")/../../.." && pwd)
work=$root/build-clean-$arch
export WINEDEBUG=-all
targets=(mzor_resource_files)
[ -e "$source/host/win32/CMakeLists.txt" ] && targets+=(zorrt_resource_files)
failed=0 by_tool=0
for ((i = 1; i <= runs; i++)); do
  rm -rf "$work"
  status=0
  cmake -S "$source" -B "$work" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$source/cmake/toolchains/mingw-$arch.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DZORTANA_TESTS=OFF -DZORTANA_BENCH=OFF -DZORTANA_QT=OFF \
    -DZORTANA_TTY=OFF >"$work.log" 2>&1 || status=$?
  [ $status = 0 ] && { timeout 600 cmake --build "$work" -j4 --target "${targets[@]}" >>"$work.log" 2>&1 || status=$?; }
  made=$(grep -c "created the configuration directory" "$work.log" || true)
  [ $status = 0 ] || failed=$((failed + 1))
  [ "$made" = 0 ] || by_tool=$((by_tool + 1))
  echo "build $i: status $status, prefix created by a build tool's Wine $made time(s)"
  WINEPREFIX=$work/wineprefix wineserver -k >/dev/null 2>&1 || true
done
rm -rf "$work" "$work.log"
echo "clean cross builds ($arch): $runs, failed: $failed, prefix created by a build tool: $by_tool"
[ $failed = 0 ] && [ $by_tool = 0 ]
