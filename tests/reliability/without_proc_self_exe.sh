#!/bin/sh
# Runs a program whose /proc/self/exe cannot be read, the rest of its /proc entry in
# place (a sanitizer runtime reads maps and task there): a tmpfs over /proc holding this
# process's own entries bound from a private proc mount, all but exe. Run it inside a
# mount namespace of its own (unshare -m --propagation private); the pid stays the same
# through exec, so /proc/self is the program's.
#   without_proc_self_exe.sh PROGRAM [ARGUMENT...]
set -eu
real=$(mktemp -d)
mount -t proc proc "$real"
mount -t tmpfs none /proc
mkdir "/proc/$$"
for entry in "$real/$$"/*; do
  name=${entry##*/}
  # exe is what is taken away; the other links (cwd, root) are not needed.
  if [ "$name" = exe ] || [ -L "$entry" ]; then continue; fi
  if [ -d "$entry" ]; then mkdir "/proc/$$/$name"; else : >"/proc/$$/$name"; fi
  mount --bind "$entry" "/proc/$$/$name"
done
ln -s "$$" /proc/self
exec "$@"
