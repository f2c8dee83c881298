#!/usr/bin/env bash
# Installs the Debian packages that are missing for one job:
#   setup.sh run    what building and running zortana needs (scripts/packages/run/*.txt)
#   setup.sh test   that and everything the tests need (scripts/packages/test/*.txt, and
#                   32-bit Wine, for which the i386 architecture is enabled)
# Without an argument, test.
set -euo pipefail
cd "$(dirname "$0")/.."

job=${1:-test}
case "$job" in
  run) lists=(scripts/packages/run/*.txt) ;;
  test) lists=(scripts/packages/run/*.txt scripts/packages/test/*.txt) ;;
  *)
    echo "setup.sh: unknown job '$job' (run or test)" >&2
    exit 64
    ;;
esac

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

mapfile -t wanted < <(cat "${lists[@]}" | sed 's/#.*//' | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)
missing=()
for p in "${wanted[@]}"; do
  installed "$p" || missing+=("$p")
done
# The Windows suite runs 32-bit programs under Wine.
if [ "$job" = test ] && ! installed wine32:i386; then
  dpkg --print-foreign-architectures | grep -qx i386 || $sudo dpkg --add-architecture i386
  missing+=(wine32:i386)
fi
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
