#!/usr/bin/env bash
# The real dialog through M-ZOR.so, shown by host programs as a host developer's would.
#   module_window.sh qt|tty|none M-ZOR.so WINDOW_HOST QT_HOST TTY_BUILT
# (QT_HOST empty: the Qt backend is not built; TTY_BUILT yes or no.)
# qt:   under this test's own X server, keys sent with xdotool: the icon drawn from the
#       build tree, Alt+N answers BT2, Escape closes, a third opening in a row answers BT3,
#       a countdown runs out (its answer: ANSWER_TIMEOUT is the default button, 1), a host
#       that is a Qt application gets the dialog modal above its own window, and its
#       DoModal off its Qt thread is refused. The same with zortana_prepare: a first
#       opening that comes while the preparation runs waits for it and answers, as does
#       the next; it may be asked for twice, from another thread, after a dialog and in a
#       Qt host; a child forked while it runs has its DoModal refused, never hangs.
# tty:  the same host in tmux (no display) gets the terminal dialog.
# none: ZORTANA_BACKEND=headless without a script, a value that names no backend, and
#       no display with no terminal each give false at once with one line, no window;
#       zortana_prepare there says why and prints nothing, and DoModal refuses as before.
# Exits 77 (skipped) when a tool it needs is missing.
set -uo pipefail
surface=$1 module=$2 host=$3 qt_host=$4 tty_built=$5
work=$(mktemp -d)
socket=zortana-module-$$  # a tmux server of this run's own
display=""
source "$(dirname "$0")/../support/private_x.sh"
cleanup() {
  [ "$surface" = tty ] && tmux -L "$socket" kill-server 2>/dev/null
  stop_private_x
  rm -rf "$work"
}
trap cleanup EXIT
failed=0
fail() { echo "FAIL $*"; failed=1; }
need() { command -v "$1" >/dev/null || { echo "SKIP: $1 is not installed"; exit 77; }; }

# Starts this test's own X server, on a display that Xvfb picks itself.
start_x() {
  need Xvfb
  start_private_x "$work" || exit 1
  display=$DISPLAY
  x_env=(env -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u ZORTANA_BACKEND DISPLAY="$display"
         QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=disabled:)
}

# Waits at most 20 s until the file has a line matching the pattern.
wait_line() {
  for _ in $(seq 200); do
    grep -q "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# Waits at most 20 s until the file exists.
wait_file() {
  for _ in $(seq 200); do
    [ -e "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

# Waits at most 30 s for a process to end (then ends it); its status in $got.
wait_end() {
  timeout 30 tail --pid="$1" -f /dev/null || { echo "process $1 did not end within 30 s"; kill "$1"; }
  wait "$1"; got=$?
}

# Waits for the visible window of that title and gives it the keyboard; its id in $wid.
window_of() {
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -1)
  [ -n "$wid" ] && xdotool windowfocus --sync "$wid"
}

# The module finds the icons as the programs do: "..\Img\Zor\Error.bmp" is drawn.
check_icon() {
  local colour=none
  for _ in $(seq 30); do  # until the window has been painted
    xwd -silent -id "$wid" >"$work/shot.xwd" || break
    colour=$(convert "xwd:$work/shot.xwd" -format '%[pixel:p{23,78}]' info:)
    [ "$colour" = "srgb(200,30,30)" ] && break
    sleep 0.1
  done
  if [ "$colour" = "srgb(200,30,30)" ]; then echo "ok   the icon is drawn from the build tree"
  else fail "icon: pixel $colour, want srgb(200,30,30)"; fi
}

expect() {  # name, file, wanted text
  if grep -qF "$3" "$2"; then echo "ok   $1"; else fail "$1: got '$(cat "$2")', want '$3'"; cat "$work/err"; fi
}

x_env=()

case $surface in
  qt)
    [ -n "$qt_host" ] || { echo "SKIP: the Qt backend is not built"; exit 77; }
    need xdotool; need xwd; need convert; start_x
    title="module test: three openings"
    "${x_env[@]}" setsid "$host" "$module" "$title" 0 3 </dev/null >"$work/out" 2>"$work/err" &
    pid=$!
    for step in "1|alt+n|run=1 status=0 answered=yes button=2" \
                "2|Escape|run=2 status=0 answered=no button=-1" \
                "3|alt+l|run=3 status=0 answered=yes button=3"; do
      IFS='|' read -r run key want <<<"$step"
      window_of "$title"
      if [ -z "$wid" ]; then fail "opening $run: no window"; break; fi
      [ "$run" = 1 ] && check_icon
      xdotool key "$key"
      wait_line "$work/out" "^run=$run " || fail "opening $run: no answer after $key"
    done
    wait_end "$pid"
    expect "Alt+N answers BT2" "$work/out" "run=1 status=0 answered=yes button=2 timeout=0"
    expect "Escape closes unanswered" "$work/out" "run=2 status=0 answered=no button=-1"
    expect "a third opening in a row answers" "$work/out" "run=3 status=0 answered=yes button=3"

    title="module test: countdown"
    "${x_env[@]}" setsid "$host" "$module" "$title" 2 1 </dev/null >"$work/out" 2>"$work/err" &
    pid=$!
    window_of "$title"
    [ -n "$wid" ] || fail "countdown: no window"
    wait_end "$pid"
    expect "the countdown runs out" "$work/out" "run=1 status=0 answered=yes button=-1 timeout=1"

    title="module test: Qt host"
    "${x_env[@]}" setsid "$qt_host" "$module" "$title" </dev/null >"$work/out" 2>"$work/err" &
    pid=$!
    window_of "$title"
    [ -n "$wid" ] && xdotool key alt+n
    wait_end "$pid"
    expect "a Qt host's dialog is modal above its window" "$work/out" \
      "modal=yes above_host=yes answered=yes button=2"

    # DoModal off the thread of the host's QApplication: refused at once, no window.
    "${x_env[@]}" setsid "$qt_host" "$module" "$title" other-thread </dev/null \
      >"$work/out" 2>"$work/err" &
    wait_end $!
    expect "a DoModal off the Qt thread is refused" "$work/out" \
      "modal=no above_host=no answered=no button=-1"
    grep -qF "zorrt: DoModal refused: the Qt dialog opens only on the thread" "$work/err" ||
      fail "off the Qt thread: stderr '$(cat "$work/err")'"

    # Prepared: the first opening comes at once, while the preparation still runs.
    title="module test: prepared"
    "${x_env[@]}" setsid "$host" "$module" "$title" 0 2 first </dev/null >"$work/out" 2>"$work/err" &
    pid=$!
    for step in "1|alt+n" "2|alt+l"; do
      IFS='|' read -r run key <<<"$step"
      window_of "$title"
      if [ -z "$wid" ]; then fail "prepared opening $run: no window"; break; fi
      xdotool key "$key"
      wait_line "$work/out" "^run=$run " || fail "prepared opening $run: no answer after $key"
    done
    wait_end "$pid"
    expect "prepare starts" "$work/out" "prepare=0"
    expect "an opening during the preparation waits and answers" "$work/out" \
      "run=1 status=0 answered=yes button=2 timeout=0"
    expect "the next prepared opening answers" "$work/out" "run=2 status=0 answered=yes button=3"
    # zorrt and Qt say nothing (a sanitizer build's own report may stand there).
    grep -qE "^(zorrt|Qt):" "$work/err" && fail "prepared: stderr '$(cat "$work/err")'"

    # Twice (another thread, then the main one), and again after a dialog: each says 0,
    # and both countdowns run out in their windows.
    for when in twice after; do
      "${x_env[@]}" setsid "$host" "$module" "module test: prepare $when" 1 2 "$when" </dev/null \
        >"$work/out" 2>"$work/err" &
      wait_end $!
      if [ "$(grep -c '^prepare=0$' "$work/out")" != "$([ $when = twice ] && echo 2 || echo 1)" ]; then
        fail "prepare $when: '$(cat "$work/out")'"
      fi
      expect "prepare $when: the first countdown runs out" "$work/out" \
        "run=1 status=0 answered=yes button=-1 timeout=1"
      expect "prepare $when: the second countdown runs out" "$work/out" \
        "run=2 status=0 answered=yes button=-1 timeout=1"
    done

    # A child forked while the preparation runs: its DoModal is refused at once.
    "${x_env[@]}" setsid "$host" "$module" "module test: prepare fork" 1 1 fork </dev/null \
      >"$work/out" 2>"$work/err" &
    wait_end $!
    expect "a child forked during the preparation is refused" "$work/out" \
      "child run=1 status=0 answered=no button=-1"
    grep -qF "zorrt: DoModal refused: the Qt dialog cannot open in a process forked from one that was preparing it" \
      "$work/err" || fail "forked child: stderr '$(cat "$work/err")'"

    # A Qt host that prepares from another thread while its application runs.
    title="module test: Qt host"
    "${x_env[@]}" setsid "$qt_host" "$module" "$title" prepare </dev/null >"$work/out" 2>"$work/err" &
    pid=$!
    window_of "$title"
    [ -n "$wid" ] && xdotool key alt+n
    wait_end "$pid"
    expect "a Qt host prepares" "$work/out" "prepare=0"
    expect "a prepared Qt host's dialog is modal above its window" "$work/out" \
      "modal=yes above_host=yes answered=yes button=2"
    ;;
  tty)
    [ "$tty_built" = yes ] || { echo "SKIP: the terminal backend is not built"; exit 77; }
    need tmux
    title="module test: terminal"
    printf 'set -g status off\nset -g default-terminal tmux-256color\nset -g escape-time 0\n' \
      >"$work/tmux.conf"
    tmux -L "$socket" -f "$work/tmux.conf" new-session -d -x 100 -y 30 \
      "env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u ZORTANA_BACKEND TERM=tmux-256color \
       '$host' '$module' '$title' 0 2 >'$work/out' 2>'$work/err'; touch '$work/done'; sleep 30"
    for step in "1|M-n|run=1 status=0 answered=yes button=2" "2|Escape|run=2 status=0 answered=no"; do
      IFS='|' read -r run key want <<<"$step"
      shown=no
      for _ in $(seq 200); do
        tmux -L "$socket" capture-pane -p >"$work/screen" 2>/dev/null
        if grep -qF "$title" "$work/screen"; then shown=yes; break; fi
        sleep 0.1
      done
      [ "$shown" = yes ] || { fail "terminal opening $run: nothing drawn"; cat "$work/screen"; break; }
      tmux -L "$socket" send-keys "$key"
      wait_line "$work/out" "^run=$run " || fail "terminal opening $run: no answer after $key"
    done
    wait_file "$work/done" || fail "the terminal host did not end"
    expect "the terminal dialog answers BT2 (Alt+N)" "$work/out" "run=1 status=0 answered=yes button=2"
    expect "the terminal dialog closes on Escape" "$work/out" "run=2 status=0 answered=no button=-1"
    ;;
  none)
    # A display is there when this machine can start one: still no window may appear.
    display_env=(env -u DISPLAY)
    if command -v Xvfb >/dev/null; then
      start_x; display_env=(env DISPLAY="$display" QT_QPA_PLATFORM=xcb)
    fi
    for row in "headless, no script|headless|ZORTANA_BACKEND=headless and no event script" \
               "a wrong value|windows95|ZORTANA_BACKEND='windows95' names no backend (accepted: headless" \
               "nothing to show on|-|no display and no terminal to show the dialog on"; do
      IFS='|' read -r name value said <<<"$row"
      if [ "$value" = "-" ]; then
        run_env=(env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u ZORTANA_BACKEND)
      else
        run_env=("${display_env[@]}" ZORTANA_BACKEND="$value")
      fi
      "${run_env[@]}" setsid "$host" "$module" "module test: $name" 0 1 </dev/null \
        >"$work/out" 2>"$work/err" &
      wait_end $!
      expect "$name: false at once" "$work/out" "run=1 status=0 answered=no button=-1"
      if [ "$(wc -l <"$work/err")" != 1 ] || ! grep -qF "zorrt: DoModal refused: $said" "$work/err"; then
        fail "$name: stderr '$(cat "$work/err")', want one line with '$said'"
      fi
    done
    # Prepared first: the preparation says why, on no stream, and DoModal refuses as
    # before, with its one line.
    env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u ZORTANA_BACKEND setsid "$host" \
      "$module" "module test: prepared, nothing to show on" 0 1 first </dev/null \
      >"$work/out" 2>"$work/err" &
    wait_end $!
    expect "no display: prepare says why" "$work/out" \
      "prepare=-5 no display and no terminal to show the dialog on"
    expect "no display: the prepared DoModal is false at once" "$work/out" \
      "run=1 status=0 answered=no button=-1"
    if [ "$(wc -l <"$work/err")" != 1 ] ||
       ! grep -qF "zorrt: DoModal refused: no display and no terminal to show the dialog on" "$work/err"; then
      fail "prepared, no display: stderr '$(cat "$work/err")'"
    fi
    ;;
  *)
    echo "usage: module_window.sh qt|tty|none ..." >&2; exit 2 ;;
esac
exit $failed
