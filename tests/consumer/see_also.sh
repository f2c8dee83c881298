#!/bin/sh
# Fails unless every page the man page's SEE ALSO names (".BR name (section)") is a page
# man finds on this machine, and the section names at least one. Skips (77) where man is
# missing or the system keeps no manual pages at all (man's own page is not there).
#   see_also.sh MAN_PAGE
page=$1
command -v man >/dev/null || { echo "SKIP: man is not installed"; exit 77; }
man -w 1 man >/dev/null 2>&1 || { echo "SKIP: this system keeps no manual pages"; exit 77; }
named=$(sed -n '/^\.SH SEE ALSO/,/^\.SH /s/^\.BR \([^ ]*\) (\([0-9a-z]*\)).*/\2 \1/p' "$page")
[ -n "$named" ] || { echo "FAIL: the SEE ALSO of $page names no page"; exit 1; }
failed=0
while read -r section name; do
  if man -w "$section" "$name" >/dev/null 2>&1; then
    echo "found $name($section)"
  else
    echo "FAIL: $page refers to $name($section), which man does not find"
    failed=1
  fi
done <<EOT
$named
EOT
exit "$failed"
