#!/usr/bin/env bash
# Makes docs/screenshots/*.png: three typical dialogs of the built zortana in a real
# Qt window, on an Xvfb of its own (display :91, or $ZORTANA_SHOT_DISPLAY) with openbox
# drawing the title bars. Message lines are full length (50 characters): they show whole.
#   docs/make_screenshots.sh [BUILD_DIR]   (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
zortana=$(realpath "${1:-$root/build}")/cli/zortana
out=$root/docs/screenshots
display=${ZORTANA_SHOT_DISPLAY:-:91}
[ -x "$zortana" ] || { echo "no $zortana: build first (scripts/build.sh)" >&2; exit 1; }
mkdir -p "$out"

Xvfb $display -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
wm=""
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  return 0
}
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
if command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 0.5
fi
xdotool mousemove 0 0

# shot NAME SECONDS_TO_WAIT zortana-arguments...
shot() {
  local name=$1 wait=$2
  shift 2
  "$zortana" --backend qt --no-sound --position 2 "$@" >/dev/null 2>"$out/.err" &
  local pid=$!
  local wid
  wid=$(timeout 10 xdotool search --sync --onlyvisible --class zortana | head -1) || true
  if [ -z "$wid" ]; then
    echo "$name: no window; zortana said:" >&2
    cat "$out/.err" >&2
    return 1
  fi
  sleep "$wait"
  # The frame openbox drew around the window, when there is one.
  local frame
  frame=$(xwininfo -id "$wid" -children | awk '/Parent window id/ {print $4}')
  [ -n "$wm" ] && [ "$frame" != "$(xwininfo -root | awk '/Window id/ {print $4}')" ] && wid=$frame
  import -window "$wid" "$out/$name.png"
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null || true
  rm -f "$out/.err"
  echo "$out/$name.png"
}

shot three-buttons 0.5 --title "Guardar cambios" \
  --line1 "El documento «informe-anual.docx» tiene 3 cambios." \
  --line2 "¿Desea guardar los cambios hechos en este informe?" \
  --line3 "Si no los guarda, perderá lo escrito desde las 9h." \
  --line4 "Última copia: María Gómez Muñoz, 12 de diciembre." \
  --buttons yesnocancel --default 1 --icon warning
shot countdown-check 2.2 --title "Copia de seguridad" \
  --line1 "La copia de seguridad de «Documentos» ha terminado" \
  --line2 "Se han copiado 1.204 archivos (3,2 GB) sin errores" \
  --line3 "El equipo se apagará cuando acabe la cuenta atrás." \
  --line4 "Nombre: María Gómez Muñoz. DNI: 12345678-Z, Madrid" \
  --buttons okcancel --default 1 --icon info --countdown 12 --check "Recordar mi decisión"
shot custom-captions 0.5 --title "Archivo existente" \
  --line1 "Ya existe «informe2.txt» en la carpeta de destino." \
  --line2 "¿Qué desea hacer con el archivo que ha copiado ya?" \
  --line3 "Móvil: +34 912 345 678 · Correo: mgomez@empresa.es" \
  --buttons yesnocancel --labels "&Sustituir,&Conservar,&Renombrar" --default 2 --icon help
