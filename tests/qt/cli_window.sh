#!/usr/bin/env bash
# zortana --backend qt under the tests' X server, answered with real X input events
# (xdotool through XTEST): exit status, the JSON answer and pixels of the window.
#   cli_window.sh ZORTANA
set -uo pipefail
zortana=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# Starts zortana, waits for its window and keeps its id in $wid.
open_dialog() {
  "$zortana" --backend qt --no-sound --json --title "$title" "$@" >"$work/out" 2>"$work/err" &
  pid=$!
  wid=$(timeout 30 xdotool search --sync --onlyvisible --name "^$title\$" | head -1)
  [ -n "$wid" ] && xdotool windowfocus --sync "$wid"
}

# Waits at most 30 s for zortana to end (then ends it) and leaves its status in $got.
wait_dialog() {
  timeout 30 tail --pid="$pid" -f /dev/null || { echo "zortana did not end within 30 s"; kill "$pid"; }
  wait "$pid"; got=$?
}

# name | zortana arguments | xdotool steps (WID is the window) | exit status | JSON part
cases=(
  "mouse on No|--buttons yesnocancel|mousemove --window WID 220 104 click 1|2|\"ANSWER_BUTTON\":2"
  "Tab then Space|--buttons yesnocancel --default 1|key Tab space|2|\"ANSWER_TIMEOUT\":0"
  "access key|--buttons yesnocancel --default 1|key alt+l|3|\"ANSWER_BUTTON\":3"
  "check box then Enter|--buttons okcancel --default 2 --check Recordar|mousemove --window WID 100 134 click 1 key shift+Tab Return|2|\"ANSWER_CHECK\":1"
  "Escape|--buttons ok --set ANSWER_BUTTON=7|key Escape|5|\"ANSWER_BUTTON\":7"
  "countdown of 2 s|--buttons yesno --default 2 --countdown 2 --set ANSWER_BUTTON=6|sleep 0|4|\"ANSWER_TIMEOUT\":2,"
  "Enter on the box: the default|--buttons yesnocancel --default 2 --check Recordar|key Tab Tab space Return|2|\"ANSWER_CHECK\":1"
  "plain letter|--buttons yesnocancel --default 1|key n|2|\"ANSWER_BUTTON\":2"
  "shared access key: focus|--buttons yesnocancel --default 1 --labels &Abrir,&Archivar,&Ñu|key a Return|2|\"ANSWER_BUTTON\":2"
  "shared access key round|--buttons yesnocancel --default 1 --labels &Abrir,&Archivar,&Ñu|key a a Return|1|\"ANSWER_BUTTON\":1"
  "n with tilde|--buttons yesnocancel --default 1 --labels &Abrir,&Archivar,&Ñu|key ntilde|3|\"ANSWER_BUTTON\":3"
  "no buttons: Enter presses nothing|--buttons none --check Recordar --set ANSWER_BUTTON=7|key Return space Return Escape|5|\"ANSWER_BUTTON\":7"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name args steps status part <<<"$row"
  title="zortana test: $name"
  # shellcheck disable=SC2086
  open_dialog $args
  if [ -z "$wid" ]; then
    echo "FAIL $name: no window"; failed=1; kill "$pid" 2>/dev/null; wait "$pid"; continue
  fi
  # shellcheck disable=SC2086
  xdotool ${steps//WID/$wid}
  wait_dialog
  if [ "$got" != "$status" ] || ! grep -qF "$part" "$work/out"; then
    echo "FAIL $name: exit $got (want $status), answer $(cat "$work/out") (want $part)"
    cat "$work/err"; failed=1
  else
    echo "ok   $name"
  fi
done

# Where each start position puts the window on the 1280x1024 screen (no window manager:
# the window's own corner), kept on the screen; 1 has no owner here, so it centres on the
# screen under the pointer, the only one; 3, with no window manager to place it, centres
# as 2.
placements=(
  "--position 4 --at 100,120|100,120"
  "--position 4 --at 30000,30000|917,872"
  "--position 2|458,436"
  "--position 3|458,436"
  "--position 1|458,436"
  "--set POS_MODE=9|458,436"
  "--set POS_MODE=-7|540,268"
  "--position 0|540,268"
  "--position design|540,268"
)
for row in "${placements[@]}"; do
  IFS='|' read -r args want <<<"$row"
  title="zortana test: placement $want"
  # shellcheck disable=SC2086
  open_dialog --buttons ok $args
  if [ -z "$wid" ]; then
    echo "FAIL placement $args: no window"; failed=1; kill "$pid" 2>/dev/null; wait "$pid"; continue
  fi
  at=$(xdotool getwindowgeometry --shell "$wid" | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x "," y}')
  xdotool key Escape
  wait_dialog
  if [ "$at" != "$want" ]; then
    echo "FAIL placement $args: at $at, want $want"; failed=1
  else
    echo "ok   placement $args"
  fi
done

# The built program finds the icons beside it: "..\Img\Zor\Error.bmp" is drawn.
title="zortana test: icon"
open_dialog --buttons ok --icon error
colour=none
[ -n "$wid" ] || { echo "FAIL icon: no window"; kill "$pid"; exit 1; }
for _ in $(seq 30); do  # until the window has been painted
  xwd -silent -id "$wid" >"$work/shot.xwd" || break
  colour=$(convert "xwd:$work/shot.xwd" -format '%[pixel:p{23,78}]' info:)
  [ "$colour" = "srgb(200,30,30)" ] && break
  sleep 0.1
done
xdotool key Escape
wait_dialog
case $colour in
  "srgb(200,30,30)") echo "ok   icon drawn from the build tree" ;;
  *) echo "FAIL icon: pixel $colour, want srgb(200,30,30)"; failed=1 ;;
esac

exit $failed
