#!/usr/bin/env bash
# Runs atspi_tree.py with a Python that has pyatspi (the system one, usually; a Python
# of its own on PATH often has no GObject bindings); 77, skipped, when none has.
#   atspi_tree.sh ZORTANA [M-ZOR QT_HOST]   (on the X server that DISPLAY names)
here=$(dirname "$0")
for python in /usr/bin/python3 python3; do
  if "$python" -c 'import pyatspi' 2>/dev/null; then
    exec "$python" "$here/atspi_tree.py" "$@"
  fi
done
echo "SKIP: no Python with pyatspi (python3-pyatspi)"
exit 77
