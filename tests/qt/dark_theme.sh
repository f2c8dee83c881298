#!/usr/bin/env bash
# zortana --backend qt under dark desktop themes shows the very pixels it shows under
# the default one: screenshots of its window (import -window) compared with ImageMagick,
# with the focus on a button and on the check box. The GTK platform theme with a dark
# GTK theme is tried where its Qt plugin is installed (qt6-gtk-platformtheme); a style
# the desktop asks for always.
#   dark_theme.sh ZORTANA QT_PLUGIN_DIR
set -uo pipefail
zortana=$1 plugins=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# shot NAME KEYS ENV...: a screenshot of the dialog after KEYS, in $work/NAME.png.
shot() {
  local name=$1 keys=$2 title="zortana dark test: $1" pid wid
  shift 2
  env "$@" "$zortana" --backend qt --no-sound --title "$title" --buttons okcancel --default 1 \
    --line1 "Aviso del sistema" --line2 "¿Desea guardar los cambios?" --check "&No volver a mostrar" \
    --countdown 30 >/dev/null 2>"$work/err" &
  pid=$!
  wid=$(timeout 30 xdotool search --sync --onlyvisible --name "^$title\$" | head -1)
  if [ -z "$wid" ]; then
    echo "FAIL $name: no window"; cat "$work/err"; failed=1; kill "$pid"; wait "$pid"; return
  fi
  xdotool windowfocus --sync "$wid"
  # shellcheck disable=SC2086
  [ -n "$keys" ] && xdotool key $keys
  sleep 0.5  # painted
  # The countdown's digits may have ticked between two shots: its frame is compared, not them.
  import -window "$wid" "$work/shot.png" &&
    convert "$work/shot.png" -fill black -draw "rectangle 329,128 354,142" "$work/$name.png" ||
    { echo "FAIL $name: no screenshot"; failed=1; }
  kill "$pid"; wait "$pid" 2>/dev/null
}

themes=("style|QT_STYLE_OVERRIDE=Windows")
if [ -e "$plugins/platformthemes/libqgtk3.so" ]; then
  themes+=("gtk3-dark|QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark")
else
  echo "skip gtk3-dark: no GTK platform theme plugin in $plugins (qt6-gtk-platformtheme)"
fi
for focus in "button|" "check|Tab Tab"; do
  IFS='|' read -r where keys <<<"$focus"
  shot "default-$where" "$keys" QT_QPA_PLATFORMTHEME=
  for row in "${themes[@]}"; do
    IFS='|' read -r theme env_vars <<<"$row"
    # shellcheck disable=SC2086
    shot "$theme-$where" "$keys" $env_vars
    [ -e "$work/$theme-$where.png" ] && [ -e "$work/default-$where.png" ] || continue
    differ=$(compare -metric AE "$work/default-$where.png" "$work/$theme-$where.png" null: 2>&1)
    if [ "$differ" = 0 ]; then
      echo "ok   $theme, focus on the $where: the default pixels"
    else
      echo "FAIL $theme, focus on the $where: $differ pixels differ from the default"; failed=1
    fi
  done
done
exit $failed
