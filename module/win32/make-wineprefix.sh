#!/bin/sh
# Makes the Wine prefix $1 (the environment names it in WINEPREFIX too) unless it is
# there already, waits until Wine has finished setting it up, then leaves the mark
# that the build's steps wait for.
#
#   make-wineprefix.sh PREFIX
set -eu
prefix=$1
if [ ! -f "$prefix/system.reg" ]; then
  mkdir -p "$prefix"
  timeout 300 wine wineboot -i </dev/null
  # wineboot's helpers (services, the desktop) write the registry until the server
  # ends; a prefix whose server was started for good (wineserver -p) is not waited for.
  timeout 60 wineserver -w || true
fi
[ -f "$prefix/system.reg" ] || { echo "make-wineprefix: no Wine prefix in $prefix" >&2; exit 1; }
: >"$prefix/.zortana-prefix-ready"
