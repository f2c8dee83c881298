# bash completion for zortana(1): its flags, the values of the flags that take a fixed
# set, record field names for --set and --set-bytes, files and folders where a path goes
# (and - where standard input or output can stand for the file).

_zortana() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=""
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  local flags="--record --out --title --line1 --line2 --line3 --line4 --buttons --labels
    --default --icon --check --checked --tip1 --tip2 --tip3 --check-tip --sound --countdown
    --position --at --set --set-bytes --backend --events --refuse --show --json --trace
    --image-base --no-sound --wait-lock --help --version -h -V"
  local fields="POS_X POS_Y POS_MODE TITLE LINE_1 LINE_2 LINE_3 LINE_4 CUSTOM_CAPTION_1
    CUSTOM_CAPTION_2 CUSTOM_CAPTION_3 DEFAULT_BUTTON BUTTON_SET CHECK_CAPTION CHECK_INITIAL
    COUNTDOWN_SECONDS ICON_INDEX TIP_BT1 TIP_BT2 TIP_BT3 TIP_CHECK SPARE_TEXT SOUND_ON
    SOUND_KIND ANSWER_BUTTON ANSWER_CHECK ANSWER_TIMEOUT"

  # zortana record show FILE [--json] | zortana record new FILE [--force]
  if [ "${COMP_WORDS[1]:-}" = record ]; then
    case $COMP_CWORD in
      2) mapfile -t COMPREPLY < <(compgen -W "show new" -- "$cur") ;;
      3) mapfile -t COMPREPLY < <(compgen -f -- "$cur"; compgen -W "-" -- "$cur") ;;
      *)
        case ${COMP_WORDS[2]} in
          show) mapfile -t COMPREPLY < <(compgen -W "--json" -- "$cur") ;;
          new) mapfile -t COMPREPLY < <(compgen -W "--force" -- "$cur") ;;
        esac
        ;;
    esac
    return 0
  fi

  local values=""
  case $prev in
    --record | --out | --trace)
      # - is standard input or output.
      mapfile -t COMPREPLY < <(compgen -f -- "$cur"; compgen -W "-" -- "$cur")
      return 0
      ;;
    --image-base)
      mapfile -t COMPREPLY < <(compgen -d -- "$cur")
      return 0
      ;;
    --buttons) values="ok okcancel abortignorecancel yesnocancel yesno retrycancel none" ;;
    --icon) values="stop error help info warning inform key lock none" ;;
    --sound) values="default asterisk question exclamation hand off" ;;
    --backend) values="headless qt tty" ;;
    --position) values="0 1 2 3 4 design" ;;
    --default) values="0 1 2 3" ;;
    --set | --set-bytes)
      mapfile -t COMPREPLY < <(compgen -S = -W "$fields" -- "$cur")
      compopt -o nospace 2>/dev/null
      return 0
      ;;
    --title | --line[1-4] | --labels | --check | --tip[1-3] | --check-tip | --countdown | \
      --at | --events | --refuse)
      return 0  # a value of the person's own
      ;;
  esac
  if [ -n "$values" ]; then
    mapfile -t COMPREPLY < <(compgen -W "$values" -- "$cur")
  elif ((COMP_CWORD == 1)); then
    mapfile -t COMPREPLY < <(compgen -W "$flags record" -- "$cur")
  else
    mapfile -t COMPREPLY < <(compgen -W "$flags" -- "$cur")
  fi
  return 0
}
complete -F _zortana zortana
