#!/usr/bin/env bash
# Prints every figure of bench/README.md: the engine's cost (Google Benchmark), then
# open latency, peak memory and countdown error of zortana and its peers under an Xvfb
# of its own on display :92. Builds in build-bench. Usage: bench/figures.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-bench
display=:92
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORTANA_TESTS=OFF -DZORTANA_SANITIZE=OFF \
  -DZORTANA_BENCH=ON >/dev/null
cmake --build "$build" --target engine_bench zortana >/dev/null
cc -O2 -Wall -Wextra -Werror -o "$build/mapwait" bench/mapwait.c -lX11
# shellcheck disable=SC2046
c++ -O2 -fPIC -o "$build/qmessagebox" bench/qmessagebox.cpp $(pkg-config --cflags --libs Qt6Widgets)

echo "Machine: $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) CPUs, $(uname -sr)," \
  "$(. /etc/os-release && echo "$PRETTY_NAME"); $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "Versions: Qt $(pkg-config --modversion Qt6Widgets)," \
  "zenity $(dpkg-query -W -f='${Version}' zenity), yad $(dpkg-query -W -f='${Version}' yad)"
echo
echo "Engine, one delivery through the entry:"
echo '```'
"$build/bench/engine_bench" --benchmark_min_time=0.5 2>/dev/null | sed -n '/^Benchmark/,$p'
echo '```'
echo

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 100); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.05; done
runtime_dir="$(mktemp -d)"
DISPLAY="$display" XDG_RUNTIME_DIR="$runtime_dir" python3 bench/figures.py "$build" "${1:-15}"
rm -rf "$runtime_dir"
