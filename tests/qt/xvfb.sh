#!/usr/bin/env bash
# Starts or stops the X server of the GUI tests: xvfb.sh start|stop DISPLAY STATE_DIR.
# An X server that already answers on DISPLAY is used as it is and left running.
set -euo pipefail
action=$1 display=$2 state=$3
pidfile=$state/xvfb-${display#:}.pid
case $action in
  start)
    mkdir -p "$state"
    if xdpyinfo -display "$display" >/dev/null 2>&1; then exit 0; fi
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$state/xvfb.log" 2>&1 &
    echo $! >"$pidfile"
    for _ in $(seq 100); do
      xdpyinfo -display "$display" >/dev/null 2>&1 && exit 0
      sleep 0.05
    done
    echo "Xvfb did not come up on $display; its log:" >&2
    cat "$state/xvfb.log" >&2
    exit 1
    ;;
  stop)
    [ -f "$pidfile" ] || exit 0
    kill "$(cat "$pidfile")" 2>/dev/null || true
    rm -f "$pidfile"
    ;;
  *)
    echo "usage: xvfb.sh start|stop DISPLAY STATE_DIR (got '$action')" >&2
    exit 2
    ;;
esac
