#!/usr/bin/env bash
# zortana --backend qt on Wayland (QT_QPA_PLATFORM=wayland), in a weston of the test's
# own: weston's X11 backend shows its output as a window on the tests' X server, where
# xdotool's keys and clicks (XTEST) reach weston as its seat's keyboard and pointer.
# What the dialog asks of the compositor is read from weston's protocol log (every
# request a client makes, as weston receives it); where weston put the window and how
# large it is, from weston's scene graph (weston-debug).
#   wayland_window.sh ZORTANA HOST [PICTURE_DIR]
# HOST is tests/qt/HostWindow.cpp's program: a Qt host with a window of its own.
# Exits 77 (skipped) only when weston cannot start here at all.
set -uo pipefail
zortana=$1
host=$2
pictures=${3:-}
work=$(mktemp -d)
weston_pid=""
cleanup() {
  if [ -n "$weston_pid" ]; then
    kill "$weston_pid" 2>/dev/null
    wait "$weston_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
failed=0

skip() {
  echo "SKIP: weston cannot start here: $*"
  [ -s "$work/weston.out" ] && tail -5 "$work/weston.out"
  exit 77
}
command -v weston >/dev/null || skip "weston is not installed (Debian package weston)"
command -v weston-debug >/dev/null || skip "weston-debug is not installed (package weston)"

# A runtime folder and socket name of the test's own, so that no other compositor is met.
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export WAYLAND_DISPLAY="zortana-test-$$"
log="$work/weston.log"
# --debug lets weston-debug read the scene graph; the proto scope logs every request and
# event of every client.
weston --backend=x11-backend.so --use-pixman --no-config --debug --socket="$WAYLAND_DISPLAY" \
  --width=1024 --height=768 --logger-scopes=log,proto --log="$log" \
  </dev/null >"$work/weston.out" 2>&1 &
weston_pid=$!
output=""
for _ in $(seq 200); do
  kill -0 "$weston_pid" 2>/dev/null || { weston_pid=""; skip "weston ended as it started"; }
  if [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ]; then
    output=$(xwininfo -root -children 2>/dev/null | awk '/"Weston Compositor/ {print $1; exit}')
    [ -n "$output" ] && break
  fi
  sleep 0.1
done
[ -n "$output" ] || skip "no weston output window within 20 s"
xdotool windowfocus --sync "$output"

# The protocol log of the one client that set this title, from line $from on.
client_log() {
  local id
  id=$(tail -n "+$from" "$log" | grep -F "set_title(\"$title\")" | head -1 |
    sed -n 's/.*\] client \(0x[0-9a-f]*\) .*/\1/p')
  [ -n "$id" ] && tail -n "+$from" "$log" | grep -F "client $id "
}

# Whether the client has drawn (committed a surface) since weston gave it the keyboard.
drawn_with_keyboard() {
  client_log | awk '/ ev wl_keyboard@[0-9]+\.enter\(/ { entered = 1 }
                    entered && / rq wl_surface@[0-9]+\.commit\(/ { drawn = 1 }
                    END { exit !drawn }'
}

# Starts zortana and waits until weston has given its window the keyboard (the window is
# mapped and active) and the window has been drawn since; leaves 1 in $opened when so.
open_dialog() {
  from=$(($(wc -l <"$log") + 1))
  QT_QPA_PLATFORM=wayland "$zortana" --backend qt --no-sound --json --title "$title" "$@" \
    >"$work/out" 2>"$work/err" &
  pid=$!
  opened=0
  for _ in $(seq 300); do
    if drawn_with_keyboard; then opened=1; break; fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  sleep 0.3
}

# Waits at most 30 s for zortana to end (then ends it) and leaves its status in $got.
wait_dialog() {
  timeout 30 tail --pid="$pid" -f /dev/null || { echo "zortana did not end within 30 s"; kill "$pid"; }
  wait "$pid"; got=$?
}

# Where weston shows the dialog's window: "left top right bottom" on its output.
window_box() {
  timeout 10 weston-debug scene-graph 2>/dev/null |
    awk -v t="top-level window '$title' of zortana" '
      index($0, t) { found = 1; next }
      found && /position:/ { gsub(/[(),>-]/, " "); print $2, $3, $4, $5; exit }'
}

# xdotool steps that put weston's pointer at X Y of its output (the output window stands
# at the X screen's corner). Weston's X11 backend moves its pointer by the difference of
# two X motion events but takes an entering pointer's place as it is, so the pointer
# leaves the output window (the X screen is larger) and enters it again at the place.
pointer_at() {
  echo "mousemove 1200 900 sleep 0.2 mousemove $1 $2 sleep 0.3"
}

# The darkest grey (0 to 255) of a rectangle of the output: WxH+X+Y.
darkest() {
  import -window "$output" "$work/output.png" &&
    convert "$work/output.png" -crop "$1" -colorspace Gray -format '%[fx:int(255*minima)]' info:
}

# name | zortana arguments | xdotool steps (CLOSE: the title strip's close button) |
# exit status | JSON part
cases=(
  "plain letter|--buttons yesnocancel --default 1|key n|2|\"ANSWER_BUTTON\":2"
  "access key|--buttons yesnocancel --default 1|key alt+l|3|\"ANSWER_BUTTON\":3"
  "Enter on the default|--buttons yesnocancel --default 2|key Return|2|\"ANSWER_TIMEOUT\":0"
  "Tab then Space|--buttons yesnocancel --default 1|key Tab space|2|\"ANSWER_BUTTON\":2"
  "Escape|--buttons ok --set ANSWER_BUTTON=7|key Escape|5|\"ANSWER_BUTTON\":7"
  "close button|--buttons ok --set ANSWER_BUTTON=7|CLOSE|5|\"ANSWER_BUTTON\":7"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name args steps status part <<<"$row"
  title="zortana wayland: $name"
  # shellcheck disable=SC2086
  open_dialog $args
  if [ "$opened" != 1 ]; then
    echo "FAIL $name: the window never had the keyboard"; cat "$work/err"; failed=1
    kill "$pid" 2>/dev/null; wait "$pid"; continue
  fi
  if [ "$steps" = CLOSE ]; then
    read -r left top right bottom <<<"$(window_box)"
    steps="$(pointer_at $((right - 15)) $((top + 12))) click 1"
  fi
  # shellcheck disable=SC2086
  xdotool $steps
  wait_dialog
  if [ "$got" != "$status" ] || ! grep -qF "$part" "$work/out"; then
    echo "FAIL $name: exit $got (want $status), answer $(cat "$work/out") (want $part)"
    cat "$work/err"; failed=1
    client_log | grep -E "wl_keyboard|wl_pointer@[0-9]+\.button|xdg_toplevel|ack_configure" | tail -20
  else
    echo "ok   $name"
  fi
done

# Not maximisable. The dialog tells the compositor its one size (minimum = maximum), and
# a press where a drawn title bar keeps minimise and maximise (Qt's own: 18-pixel buttons
# 40 and 63 pixels left of the right edge, 15 below the top), or a double click on the
# caption, asks the compositor for nothing: no maximised, minimised or full-screen
# request, the window keeps its size, and it still has the keyboard to be answered.
title="zortana wayland: fixed size"
open_dialog --buttons yesnocancel --default 1 --line1 "¿Seguimos?"
if [ "$opened" != 1 ]; then
  echo "FAIL fixed size: the window never had the keyboard"; cat "$work/err"; failed=1
  kill "$pid" 2>/dev/null; wait "$pid"
else
  read -r left top right bottom <<<"$(window_box)"
  [ -n "$pictures" ] && mkdir -p "$pictures" && import -window "$output" "$pictures/wayland-dialog.png"
  sizes=$(client_log | sed -n 's/.* rq xdg_toplevel@[0-9]*\.set_\(m[a-z]*\)_size(\([0-9]*\), \([0-9]*\)).*/\1 \2 \3/p')
  min=$(awk '$1 == "min" {s = $2 "x" $3} END {print s}' <<<"$sizes")
  max=$(awk '$1 == "max" {s = $2 "x" $3} END {print s}' <<<"$sizes")
  if [ -z "$min" ] || [ "$min" != "$max" ] || [ "${min%x*}" = 0 ] || [ "${min#*x}" = 0 ]; then
    echo "FAIL fixed size: the compositor was told minimum '$min' and maximum '$max'"; failed=1
  else
    echo "ok   fixed size: minimum and maximum $min"
  fi
  # No glyph where a title bar's minimise and maximise buttons would be: the strip's own
  # light grey all along from the caption's end to the close button.
  ink=$(darkest "50x18+$((right - 75))+$((top + 4))")
  if [ -z "$ink" ] || [ "$ink" -lt 200 ]; then
    echo "FAIL no minimise or maximise shown: darkest grey $ink beside the close button"; failed=1
  else
    echo "ok   no minimise or maximise shown (darkest grey $ink beside the close button)"
  fi
  # shellcheck disable=SC2046
  xdotool $(pointer_at $((right - 40)) $((top + 15))) click 1 sleep 0.3 \
    $(pointer_at $((right - 63)) $((top + 15))) click 1 sleep 0.3 \
    $(pointer_at $(((left + right) / 2)) $((top + 12))) click --repeat 2 1 sleep 0.5
  asked=$(client_log | grep -oE ' rq xdg_toplevel@[0-9]+\.(set_maximized|set_minimized|set_fullscreen)' | sort -u)
  read -r left2 top2 right2 bottom2 <<<"$(window_box)"
  if [ -n "$asked" ]; then
    echo "FAIL not maximisable: the dialog asked for" $asked; failed=1
  elif [ "$((right2 - left2))x$((bottom2 - top2))" != "$((right - left))x$((bottom - top))" ]; then
    echo "FAIL not maximisable: $((right - left))x$((bottom - top)) became $((right2 - left2))x$((bottom2 - top2))"
    failed=1
  else
    echo "ok   not maximisable: nothing asked of the compositor, still $((right - left))x$((bottom - top))"
  fi
  xdotool windowfocus --sync "$output" key n
  wait_dialog
  if [ "$got" != 2 ]; then
    echo "FAIL answered after the title bar presses: exit $got (want 2)"; cat "$work/err"; failed=1
    client_log | grep -E "wl_keyboard|wl_pointer@[0-9]+\.button|xdg_toplevel" | tail -20
  else
    echo "ok   answered after the title bar presses"
  fi
fi

# In a Qt host with a window of its own the dialog names the host's window as its parent
# (the compositor keeps it above that window and may place it over it), and answers.
title="zortana wayland: in a host"
host_title="zortana wayland: the host"
from=$(($(wc -l <"$log") + 1))
QT_QPA_PLATFORM=wayland "$host" "$host_title" "$title" >"$work/out" 2>"$work/err" &
pid=$!
toplevel_of() {  # the xdg_toplevel that set this title, as "xdg_toplevel@N"
  client_log | grep -F ".set_title(\"$1\")" | head -1 | grep -oE 'xdg_toplevel@[0-9]+'
}
dialog_toplevel=""
for _ in $(seq 300); do
  dialog_toplevel=$(toplevel_of "$title")
  if [ -n "$dialog_toplevel" ] &&
    client_log | grep -F -A 1000 "$dialog_toplevel.set_title" | grep -qE ' ev wl_keyboard@[0-9]+\.enter\('; then
    break
  fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
host_toplevel=$(toplevel_of "$host_title")
if [ -z "$dialog_toplevel" ] || [ -z "$host_toplevel" ]; then
  echo "FAIL in a host: no dialog window ('$dialog_toplevel') beside the host's ('$host_toplevel')"
  cat "$work/err"; failed=1
elif ! client_log | grep -qF " rq $dialog_toplevel.set_parent($host_toplevel)"; then
  echo "FAIL in a host: the dialog did not name the host's window as its parent"
  client_log | grep -E "set_parent|set_title" | cut -c1-160; failed=1
else
  echo "ok   in a host: the dialog's parent is the host's window"
fi
sleep 0.3
[ -n "$pictures" ] && import -window "$output" "$pictures/wayland-in-host.png"
xdotool windowfocus --sync "$output" key n
wait_dialog
if [ "$got" != 2 ]; then
  echo "FAIL in a host: exit $got (want 2), $(cat "$work/out")"; cat "$work/err"; failed=1
else
  echo "ok   in a host: answered"
fi

exit $failed
