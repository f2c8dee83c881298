#!/usr/bin/env bash
# Standard error of a window run holds zortana's own lines only: Qt's warnings (a
# missing bitmap, an unset XDG_RUNTIME_DIR) and the sound library's appear only with
# ZORTANA_DEBUG=1.
#   quiet_stderr.sh ZORTANA
set -uo pipefail
zortana=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin/empty"  # no Img/Zor/ beside it: every bitmap is missing
failed=0

# name | ZORTANA_DEBUG | zortana arguments | exit status | standard error: "empty" or
# the texts it holds, separated by ';'
cases=(
  "missing bitmap, quiet||--icon error --no-sound|4|empty"
  "missing bitmap and a sound, quiet||--icon warning --sound hand|4|empty"
  "ZORTANA_DEBUG=0 is quiet too|0|--icon stop --no-sound|4|empty"
  "ZORTANA_DEBUG=1 shows Qt's warnings|1|--icon error --no-sound|4|QIODevice::read;Error.bmp;XDG_RUNTIME_DIR"
  "zortana's own error stays||--icon nonesuch|64|zortana: "
)
for row in "${cases[@]}"; do
  IFS='|' read -r name debug args status want <<<"$row"
  # No session bus: Qt would start one of its own (dbus-launch) and leave it running.
  # shellcheck disable=SC2086
  timeout 30 env -u XDG_RUNTIME_DIR ZORTANA_DEBUG="$debug" DBUS_SESSION_BUS_ADDRESS=disabled: \
    "$zortana" --backend qt --countdown 1 --image-base "$work/bin/empty" $args \
    >"$work/out" 2>"$work/err"
  got=$?
  problem=""
  [ "$got" = "$status" ] || problem="exit $got (want $status)"
  if [ "$want" = empty ]; then
    [ -s "$work/err" ] && problem="$problem; standard error not empty"
  else
    IFS=';' read -ra parts <<<"$want"
    for part in "${parts[@]}"; do
      grep -qF -- "$part" "$work/err" || problem="$problem; no '$part' on standard error"
    done
  fi
  if [ -n "$problem" ]; then
    echo "FAIL $name: ${problem#; }"
    sed 's/^/     | /' "$work/err"
    failed=1
  else
    echo "ok   $name"
  fi
done
exit $failed
