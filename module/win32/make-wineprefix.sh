#!/bin/sh
# Makes the Wine prefix $1 (the environment names it in WINEPREFIX too) unless it is
# set up already, then leaves the mark that the build's steps wait for.
#
#   make-wineprefix.sh PREFIX LOG
#
# A prefix is set up once Wine has written its update time stamp: its registry files
# may reach the disk only later, while a server runs. Wine's output goes to LOG, never
# to the build tool's pipe: the helper programs that wineboot leaves running (services,
# devices) would keep that pipe open and the build would wait for them.
set -eu
prefix=$1
log=$2
if [ ! -f "$prefix/.update-timestamp" ]; then
  mkdir -p "$prefix"
  if ! timeout 300 wine wineboot -i </dev/null >"$log" 2>&1; then
    cat "$log" >&2
    echo "make-wineprefix: wineboot -i failed in $prefix" >&2
    exit 1
  fi
fi
[ -f "$prefix/.update-timestamp" ] || { echo "make-wineprefix: no Wine prefix in $prefix" >&2; exit 1; }
: >"$prefix/.zortana-prefix-ready"
