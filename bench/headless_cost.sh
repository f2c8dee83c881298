#!/usr/bin/env bash
# What a headless host pays for the library at start-up: the peak resident set size of
# long_lived_host after 100,000 scripted openings of M-ZOR.so, the shared libraries it
# has mapped by then, and the libraries libzorrt itself needs. Builds the two targets in
# BUILD_DIR (default build) first.
#   bench/headless_cost.sh [BUILD_DIR] [OPENINGS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
openings=${2:-100000}
cmake --build "$build" --target long_lived_host M-ZOR zorrt >/dev/null
echo "libzorrt needs: $(readelf -d "$build/host/libzorrt.so" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')"
out=$(env -u ZORTANA_BACKEND "$build/bench/long_lived_host" "$build/module/M-ZOR.so" openings "$openings")
printf '%s\n' "$out" | grep "^openings $openings:"
printf '%s\n' "$out" | grep '^mapped libraries'
window_libraries=$(printf '%s\n' "$out" | grep '^mapped libraries' | tr ' ' '\n' |
  { grep -E '^lib(xcb|X|ncurses|tinfo|Qt)' || true; } | tr '\n' ' ')
echo "window libraries mapped: ${window_libraries:-none}"
