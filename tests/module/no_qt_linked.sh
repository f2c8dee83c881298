#!/bin/sh
# Fails unless each library's dynamic section can be read and needs no Qt library: Qt is
# loaded from its plugin only for a window run. A failing readelf, or a section without
# the C library among its needs (not the real list), is a failure, never a pass.
#   no_qt_linked.sh LIBRARY...   (READELF names the reader, readelf unless set)
readelf=${READELF:-readelf}
for library in "$@"; do
  needed=$("$readelf" -d "$library") || { echo "FAIL: $readelf -d $library failed" >&2; exit 1; }
  if ! printf '%s\n' "$needed" | grep -q 'NEEDED.*libc\.so'; then
    echo "FAIL: no dependencies listed for $library" >&2
    exit 1
  fi
  found=$(printf '%s\n' "$needed" | grep 'NEEDED.*libQt')
  if [ -n "$found" ]; then
    printf 'FAIL: %s links Qt:\n%s\n' "$library" "$found" >&2
    exit 1
  fi
  echo "no Qt linked into $library"
done
