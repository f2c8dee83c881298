#!/usr/bin/env bash
# Builds zortana and opens a sample dialog: in a window when a display is there, in
# the terminal (/dev/tty) when run from one, even with its output piped or redirected,
# else headless (the final form is printed).
# Extra arguments are passed on to zortana.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only the program (with its Qt plugin and icons): running needs no tests.
ZORTANA_BUILD_TARGETS=zortana bash scripts/build.sh >/dev/null
sample=(
  --title "zortana"
  --line1 "¿Guardar los cambios del documento?"
  --line2 "Si no los guarda, se perderán."
  --line3 "El diálogo se cierra solo en 30 segundos."
  --buttons yesnocancel --default 1 --icon warning
  --check "No volver a mostrar" --tip1 "Guarda y cierra" --tip2 "Cierra sin guardar"
  --tip3 "Vuelve al documento" --countdown 30 --sound question
  --show --json "$@"
)
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
status=0
build/cli/zortana "${sample[@]}" 2>"$errors" || status=$?
# zortana opens no dialog nobody can answer; here the headless run shows the form.
if [ "$status" -eq 69 ] && grep -q "no display and no terminal" "$errors"; then
  status=0
  build/cli/zortana --backend headless "${sample[@]}" || status=$?
else
  cat "$errors" >&2
fi
# 1-6 are the dialog's answers (see zortana --help); anything higher is an error.
[ "$status" -le 6 ]
