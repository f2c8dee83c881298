# Sourced by the shell tests: start_private_x starts an Xvfb that picks a free display
# itself (-displayfd) and exports DISPLAY and PRIVATE_X_PID; stop_private_x ends it.
# A display that another run holds is never taken, nor a server that was already there.
#   start_private_x WORK_DIR [WxHxD]

start_private_x() {
  local work=$1 screen=${2:-1280x1024x24} number=""
  rm -f "$work/x-display"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset \
    3>"$work/x-display" </dev/null >"$work/xvfb.log" 2>&1 &
  PRIVATE_X_PID=$!
  # Xvfb writes the number and a newline once it accepts clients.
  for _ in $(seq 400); do
    if [ -s "$work/x-display" ] && [ -z "$(tail -c1 "$work/x-display")" ]; then
      number=$(tr -dc 0-9 <"$work/x-display")
      break
    fi
    kill -0 "$PRIVATE_X_PID" 2>/dev/null || break
    sleep 0.05
  done
  if [ -z "$number" ]; then
    echo "Xvfb did not start; its log:" >&2
    cat "$work/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$number" PRIVATE_X_PID
}

stop_private_x() {
  if [ -n "${PRIVATE_X_PID:-}" ]; then
    kill "$PRIVATE_X_PID" 2>/dev/null
    wait "$PRIVATE_X_PID" 2>/dev/null
    PRIVATE_X_PID=""
  fi
}
