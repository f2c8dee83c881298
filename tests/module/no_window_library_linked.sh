#!/bin/sh
# Fails unless each library's dynamic section can be read and needs none of the window
# systems' libraries (Qt, libxcb, ncurses and its tinfo): Qt and the terminal dialog are
# loaded from their plugins, and libxcb by the display probe, only for a run that needs
# them. A failing readelf, or a section without the C library among its needs (not the
# real list), is a failure, never a pass.
#   no_window_library_linked.sh LIBRARY...   (READELF names the reader, readelf unless set)
readelf=${READELF:-readelf}
for library in "$@"; do
  needed=$("$readelf" -d "$library") || { echo "FAIL: $readelf -d $library failed" >&2; exit 1; }
  if ! printf '%s\n' "$needed" | grep -q 'NEEDED.*\[libc\.so'; then
    echo "FAIL: no dependencies listed for $library" >&2
    exit 1
  fi
  found=$(printf '%s\n' "$needed" | grep -E 'NEEDED.*\[lib(Qt|xcb|ncurses|tinfo)')
  if [ -n "$found" ]; then
    printf 'FAIL: %s links a window library:\n%s\n' "$library" "$found" >&2
    exit 1
  fi
  echo "no Qt, libxcb or ncurses linked into $library"
done
