#!/usr/bin/env bash
# Prints figures of the Qt window: time from starting zortana to its window being
# mapped (median of 15 runs, from X MapNotify events), and when each countdown tick
# arrives. Uses an Xvfb of its own, on a display that Xvfb picks itself.
#   tests/qt/measure.sh [BUILD_DIR]   (default: build)
set -euo pipefail
build=$(realpath "${1:-$(dirname "$0")/../../build}")
source "$(dirname "$0")/../support/private_x.sh"
x_work=$(mktemp -d)
trap 'stop_private_x; rm -rf "$x_work"' EXIT
start_private_x "$x_work"

runs=()
for i in $(seq 15); do
  coproc XEV { stdbuf -oL xev -root -event substructure; }
  sleep 0.15  # xev is listening
  t0=$(date +%s%N)
  "$build/cli/zortana" --backend qt --no-sound --title "start-up $i" --buttons yesnocancel \
    --icon warning --line1 "Linea uno" >/dev/null 2>&1 &
  pid=$!
  t1=""
  while read -r -t 30 line <&"${XEV[0]}"; do  # 30 s without an event: no window
    case $line in MapNotify*) t1=$(date +%s%N); break ;; esac
  done
  if [ -z "$t1" ]; then
    echo "start-up $i: no window mapped within 30 s" >&2
    kill "$pid" "$XEV_PID" 2>/dev/null; wait "$pid" "$XEV_PID" 2>/dev/null || true
    exit 1
  fi
  runs+=($(((t1 - t0) / 1000)))
  kill "$pid"; wait "$pid" 2>/dev/null || true
  kill "$XEV_PID"; wait "$XEV_PID" 2>/dev/null || true
done
printf '%s\n' "${runs[@]}" | sort -n | awk '{v[NR] = $1}
  END {printf "start-up to mapped window: median %.1f ms, min %.1f ms, max %.1f ms (%d runs)\n",
       v[int((NR + 1) / 2)] / 1000, v[1] / 1000, v[NR] / 1000, NR}'
"$build/tests/qt/qt_tick_probe" 2>/dev/null
