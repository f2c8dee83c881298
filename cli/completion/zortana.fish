# fish completion for zortana(1).

set -l fields POS_X POS_Y POS_MODE TITLE LINE_1 LINE_2 LINE_3 LINE_4 CUSTOM_CAPTION_1 \
    CUSTOM_CAPTION_2 CUSTOM_CAPTION_3 DEFAULT_BUTTON BUTTON_SET CHECK_CAPTION CHECK_INITIAL \
    COUNTDOWN_SECONDS ICON_INDEX TIP_BT1 TIP_BT2 TIP_BT3 TIP_CHECK SPARE_TEXT SOUND_ON \
    SOUND_KIND ANSWER_BUTTON ANSWER_CHECK ANSWER_TIMEOUT

complete -c zortana -f
# zortana record show FILE [--json] | zortana record new FILE [--force]
complete -c zortana -n __fish_use_subcommand -a record -d 'show or make a record file'
complete -c zortana -n '__fish_seen_subcommand_from record; and not __fish_seen_subcommand_from show new' -a 'show new'
complete -c zortana -n '__fish_seen_subcommand_from show new' -F -a - -d 'standard input or output'
complete -c zortana -n '__fish_seen_subcommand_from show' -l json -d 'print as one JSON object'
complete -c zortana -n '__fish_seen_subcommand_from new' -l force -d 'replace a file that is there'

complete -c zortana -l record -r -F -a - -d 'start from this record file and write the result back (- for standard input)'
complete -c zortana -l out -r -F -a - -d 'write the resulting record here instead (- for standard output)'
complete -c zortana -l title -x -d 'window caption'
complete -c zortana -l line1 -x -d 'message line 1'
complete -c zortana -l line2 -x -d 'message line 2'
complete -c zortana -l line3 -x -d 'message line 3'
complete -c zortana -l line4 -x -d 'message line 4'
complete -c zortana -l buttons -x -a 'ok okcancel abortignorecancel yesnocancel yesno retrycancel none' -d 'button set'
complete -c zortana -l labels -x -d 'own captions A,B,C'
complete -c zortana -l default -x -a '0 1 2 3' -d 'default button'
complete -c zortana -l icon -x -a 'stop error help info warning inform key lock none' -d icon
complete -c zortana -l check -x -d 'show the check box with this caption'
complete -c zortana -l checked -d 'tick the check box at the start'
complete -c zortana -l tip1 -x -d 'tip of button 1'
complete -c zortana -l tip2 -x -d 'tip of button 2'
complete -c zortana -l tip3 -x -d 'tip of button 3'
complete -c zortana -l check-tip -x -d 'tip of the check box'
complete -c zortana -l sound -x -a 'default asterisk question exclamation hand off' -d 'alert sound'
complete -c zortana -l countdown -x -d 'close by itself after SECONDS'
complete -c zortana -l position -x -a '0 1 2 3 4 design' -d 'placement mode'
complete -c zortana -l at -x -d 'place the window at X,Y'
complete -c zortana -l set -x -a "(printf '%s=\n' $fields)" -d 'any field FIELD=VALUE'
complete -c zortana -l set-bytes -x -a "(printf '%s=\n' $fields)" -d 'raw bytes FIELD=HEX'
complete -c zortana -l backend -x -a 'headless qt tty' -d 'window system'
complete -c zortana -l events -x -d 'events of a headless run'
complete -c zortana -l refuse -x -d 'refuse CONTROL.OP, or all'
complete -c zortana -l show -d 'print the final form as a text picture'
complete -c zortana -l json -d 'print the answer as one JSON object'
complete -c zortana -l trace -r -F -a - -d 'write JSON Lines of what the dialog did (- for standard output)'
complete -c zortana -l image-base -x -a '(__fish_complete_directories)' -d 'folder of the icon paths'
complete -c zortana -l no-sound -d 'window backends play no sound'
complete -c zortana -l wait-lock -d 'wait for the record lock of another program'
complete -c zortana -s h -l help -d 'print the help'
complete -c zortana -s V -l version -d 'print the version'
