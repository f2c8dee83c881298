#!/usr/bin/env bash
# Cross builds M-ZOR.dll and zortana.exe for 32- and 64-bit Windows and tests them under
# Wine on a private X display: export table and resources, regsvr32 and /u (also of what
# is not registered) with the registry keys, a COM host driving the real dialog, a host
# that unloads the module, the values Zortana.Record takes and refuses, Wine's own cscript
# as a VBScript and JScript client of Zortana.Record and MZOR.FZOR, both bitnesses
# registered in one prefix, a clean build that makes its Wine prefix once, and
# the command-line tool's own end-to-end groups (tests/cli/zortana_test.py) with its
# native window answered by xdotool. Each architecture gets a throw-away Wine prefix of
# its own (build-win32/wineprefix, build-win64/wineprefix), whose wineserver is stopped
# when it is done. The X server is the suite's own, on a display that Xvfb picks itself,
# so the suite runs beside other X servers and other runs.
#
#   scripts/tests.d/50-windows.sh [--screenshot]   (also writes docs/screenshots/win32-dialog.png
#                                                   and win32-dialog-192dpi.png)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
screenshot=0
[ "${1:-}" = "--screenshot" ] && screenshot=1

# The tests install nothing: 32-bit Wine comes with `bash scripts/setup.sh test`.
if ! dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q "install ok installed"; then
  echo "50-windows.sh: 32-bit Wine (wine32:i386) is missing; run: bash scripts/setup.sh test" >&2
  exit 1
fi

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
source "$root/tests/support/private_x.sh"
x_work=$(mktemp -d)
cleanup() {
  if [ -n "${WINEPREFIX:-}" ]; then wineserver -k >/dev/null 2>&1 || true; fi
  stop_private_x || true
  rm -rf "$x_work"
}
trap cleanup EXIT

start_private_x "$x_work" 1024x768x24 || { echo "FAIL no X display could be started" >&2; exit 1; }
echo "== X display $DISPLAY"

# A fresh Wine prefix for one architecture's run.
new_prefix() {  # folder
  export WINEPREFIX=$1
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  wineserver -p >/dev/null 2>&1 </dev/null
  timeout 300 wine wineboot -i </dev/null >/dev/null 2>&1
  # Without a window manager Wine draws the title bars itself; fonts for the dialog.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
}

failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

clsid='{D4FF0A84-406F-4354-8121-29CD4E462A04}'
libid='{4226F926-CDD5-4517-99F5-83301A044375}'
record_clsid='{D6CE700A-BBE1-4299-84E0-416295432A00}'
record_libid='{E64CFECF-721B-4022-A1B2-7F4D8F388334}'

# Runs a script (tests/module/win32/scripts/NAME, written out with CRLF line ends) with
# Wine's own cscript of the architecture, from the programs' folder; output in
# $tmp/NAME.txt. The 64-bit cscript needs the 64-bit loader.
run_script() {  # name
  sed 's/$/\r/' "$root/tests/module/win32/scripts/$1" >"$tmp/$1"
  if [ $arch = i686 ]; then
    timeout 120 wine 'C:\windows\syswow64\cscript.exe' //nologo "../test-output/$1" </dev/null >"$tmp/$1.txt" 2>&1
  else
    timeout 120 /usr/lib/wine/wine64 'C:\windows\system32\cscript.exe' //nologo "../test-output/$1" </dev/null >"$tmp/$1.txt" 2>&1
  fi
}

# Waits (at most 10 s) for a visible window of that title, gives it the focus and presses
# Alt+KEY, again every 2 s (at most 5 times) while the window stays: a window just mapped
# may not take keys yet. The keys go to the focused window through the X server's test
# extension, the release as well as the press: sent to the window itself, a release that
# comes after the press closed it fails, and the key stays down for every later window.
press_in_window() {  # title key
  local window="" tries
  for _ in $(seq 50); do
    window=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.2
  done
  [ -n "$window" ] || return 1
  for _ in 1 2 3 4 5; do
    sleep 0.5
    # A window that an earlier press closed late is not focused, and nothing is pressed;
    # xdotool's complaint goes to a file.
    if timeout 10 xdotool windowfocus --sync "$window" >"$tmp/xdotool.txt" 2>&1; then
      xdotool key "alt+$2"
    fi
    for ((tries = 0; tries < 15; tries++)); do
      xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
      sleep 0.1
    done
  done
  return 1
}

# Every line of the file's expected lines is in the output, in any order.
expect_lines() {  # output what expected-line...
  local out=$1 what=$2 line
  shift 2
  for line in "$@"; do
    tr -d '\r' <"$out" | grep -qxF -- "$line" || { cat "$out"; fail "$arch: $what: no line '$line'"; }
  done
}

# The value of a registry entry in the given view (empty when the key is missing).
reg_value() {  # key value-name|"" view
  local args=(/ve)
  [ -n "$2" ] && args=(/v "$2")
  wine reg query "$1" "${args[@]}" "/reg:$3" >"$tmp/reg.txt" 2>/dev/null </dev/null || { echo ""; return; }
  tr -d '\r' <"$tmp/reg.txt" | awk '/REG_SZ/ { sub(/^.*REG_SZ[ \t]+/, ""); print; exit }'
}

for arch in i686 x86_64; do
  if [ $arch = i686 ]; then build=build-win32 bits=32 regsvr32='C:\windows\syswow64\regsvr32.exe' tlb=win32
  else build=build-win64 bits=64 regsvr32='C:\windows\system32\regsvr32.exe' tlb=win64; fi
  echo "== Windows $arch ($build)"
  prefix=$root/$build/wineprefix
  new_prefix "$prefix"
  cmake -S . -B $build -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-$arch.cmake \
    -DCMAKE_BUILD_TYPE=Release -DZORTANA_TESTS=ON -DZORTANA_BENCH=OFF -DZORTANA_QT=OFF \
    -DZORTANA_TTY=OFF -DZORTANA_WINEPREFIX="$prefix" >/dev/null
  cmake --build $build --target M-ZOR comhost detachhost winprobe recordvalues argwords zortana
  bin=$root/$build/bin
  tmp=$root/$build/test-output
  mkdir -p "$tmp"

  /usr/bin/python3 tests/module/win32/check_module_dll.py $arch-w64-mingw32-objdump "$bin/M-ZOR.dll" ||
    fail "$arch: export table and resources"

  cd "$bin"
  # Unregistering what is not registered (a new prefix) succeeds, as installers expect.
  for dll in M-ZOR.dll zorrt.dll; do
    status=0
    timeout 120 wine "$regsvr32" /u /s $dll </dev/null >/dev/null 2>&1 || status=$?
    [ $status = 0 ] || fail "$arch: regsvr32 /u $dll with nothing registered: status $status"
  done
  timeout 120 wine "$regsvr32" /s M-ZOR.dll </dev/null >/dev/null 2>&1 || fail "$arch: regsvr32 M-ZOR.dll"
  timeout 120 wine "$regsvr32" /s zorrt.dll </dev/null >/dev/null 2>&1 || fail "$arch: regsvr32 zorrt.dll"
  while IFS='|' read -r key name want; do
    got=$(reg_value "$key" "$name" $bits)
    got=${got//\\//} want=${want//\\//}  # compared with forward slashes, as globs
    case "$got" in $want) ;; *) fail "$arch: $key ${name:-(default)} is '$got', wanted $want" ;; esac
  done <<ROWS
HKCR\\CLSID\\$clsid||F-ZOR
HKCR\\CLSID\\$clsid\\InprocServer32||*\\$build\\bin\\M-ZOR.dll
HKCR\\CLSID\\$clsid\\InprocServer32|ThreadingModel|Apartment
HKCR\\CLSID\\$clsid\\ProgID||MZOR.FZOR.1
HKCR\\CLSID\\$clsid\\VersionIndependentProgID||MZOR.FZOR
HKCR\\CLSID\\$clsid\\TypeLib||$libid
HKCR\\MZOR.FZOR.1\\CLSID||$clsid
HKCR\\MZOR.FZOR\\CurVer||MZOR.FZOR.1
HKCR\\TypeLib\\$libid\\7ea.4||M-ZOR
HKCR\\TypeLib\\$libid\\7ea.4\\409\\$tlb||*\\$build\\bin\\M-ZOR.dll
HKCR\\CLSID\\$record_clsid\\InprocServer32||*\\$build\\bin\\zorrt.dll
HKCR\\CLSID\\$record_clsid\\InprocServer32|ThreadingModel|Apartment
HKCR\\CLSID\\$record_clsid\\ProgID||Zortana.Record.1
HKCR\\CLSID\\$record_clsid\\TypeLib||$record_libid
HKCR\\Zortana.Record\\CurVer||Zortana.Record.1
HKCR\\Zortana.Record.1\\CLSID||$record_clsid
HKCR\\TypeLib\\$record_libid\\1.0||Zortana
HKCR\\TypeLib\\$record_libid\\1.0\\409\\$tlb||*\\$build\\bin\\zorrt.dll
ROWS

  for scenario in typelib unload by-class-click by-name-click access-key escape countdown host-deactivate \
    picture no-record class-info record-object; do
    if timeout 120 wine comhost.exe $scenario </dev/null >"$tmp/$scenario.txt" 2>&1; then
      tail -n 2 "$tmp/$scenario.txt"
    else
      cat "$tmp/$scenario.txt"
      fail "$arch: COM host scenario $scenario"
    fi
  done

  # The native window driven through the engine (winprobe): the shared placement and key
  # rules, ticks on their schedule (each tick's lateness printed), the record's texts at
  # code page 1251, and the form at 192 DPI (Wine's LogPixels of this prefix, removed
  # again after).
  run_probe() {  # scenario [arguments]; $probe_locale, when set, is the program's LC_ALL
    if timeout 120 env ${probe_locale:+LC_ALL=$probe_locale} wine winprobe.exe "$@" \
      </dev/null >"$tmp/winprobe-$1.txt" 2>&1; then
      tail -n 2 "$tmp/winprobe-$1.txt"
    else
      cat "$tmp/winprobe-$1.txt"
      fail "$arch: window scenario $1"
    fi
  }
  # paints: the first paint's WM_PAINT count against MessageBoxW's in the same process,
  # one repaint per countdown tick, and no COMCTL32 (nor OLEACC) for a dialog without tips.
  # accessible: the form's accessible object read from another thread: the drawn texts in
  # reading order with the child windows, names, places, one name change per tick.
  for scenario in placement keys-shared keys-check ticks ticks-catch-up paints accessible; do
    run_probe $scenario
  done
  # Wine takes the ANSI code page from the locale (1251 here); winprobe checks GetACP.
  probe_locale=ru_RU.UTF-8 run_probe codepage
  probe_locale=ru_RU.UTF-8 run_probe picture-path
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f </dev/null >/dev/null 2>&1
  run_probe dpi
  if [ $screenshot = 1 ] && [ $arch = i686 ]; then
    mkdir -p "$root/docs/screenshots"
    rm -rf "$root/$build/Img"
    cp -r "$root/Img" "$root/$build/Img"
    timeout 120 wine winprobe.exe dpi 4000 </dev/null >"$tmp/winprobe-dpi-shot.txt" 2>&1 &
    shot_pid=$!
    window=""
    for _ in $(seq 50); do
      window=$(xdotool search --onlyvisible --name '^Guardar cambios$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
      sleep 0.2
    done
    sleep 1
    if [ -n "$window" ]; then
      import -window "$window" "$root/docs/screenshots/win32-dialog-192dpi.png"
    else
      fail "$arch: no 192-DPI window to take a picture of"
    fi
    wait "$shot_pid" || fail "$arch: window scenario dpi (picture)"
  fi
  wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f </dev/null >/dev/null 2>&1

  # Every full-length line of the text-fit table, and lines and captions too wide for any
  # size, in the native window at 96, 144 and 192 DPI: winprobe shows each dialog and waits
  # while the suite takes a picture of its X display, then text_fit_pixels.py checks the
  # pictures' pixels (ink inside each box, descenders kept, an ellipsis only with the whole
  # text in the tooltip).
  for dpi in 96 144 192; do
    fit=$tmp/text-fit-$dpi
    rm -rf "$fit"
    mkdir -p "$fit"
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d $dpi /f </dev/null >/dev/null 2>&1
    timeout 300 wine winprobe.exe text-fit "Z:${fit//\//\\}" </dev/null >"$tmp/winprobe-text-fit-$dpi.txt" 2>&1 &
    fit_pid=$!
    shots=0
    while kill -0 $fit_pid 2>/dev/null; do
      if [ -f "$fit/shot-$shots.txt" ]; then
        import -window root "$fit/shot-$shots.png"
        touch "$fit/shot-$shots.done"
        shots=$((shots + 1))
      else
        sleep 0.2
      fi
    done
    if wait $fit_pid; then tail -n 1 "$tmp/winprobe-text-fit-$dpi.txt"; else
      cat "$tmp/winprobe-text-fit-$dpi.txt"
      fail "$arch: window scenario text-fit at $dpi DPI"
    fi
    if /usr/bin/python3 "$root/tests/module/win32/text_fit_pixels.py" "$fit" >"$fit/pixels.txt" 2>&1; then
      echo "$dpi DPI: $(tail -n 1 "$fit/pixels.txt")"
    else
      cat "$fit/pixels.txt"
      fail "$arch: the text-fit pictures at $dpi DPI"
    fi
  done
  wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f </dev/null >/dev/null 2>&1

  # Real pointer input: xdotool clicks BT3 ("Cancelar") at its place in the client area
  # (the window's frame is whatever Wine draws around the 363 by 152 client area).
  timeout 120 wine comhost.exe pointer-click </dev/null >"$tmp/pointer-click.txt" 2>&1 &
  click_pid=$!
  window=""
  for _ in $(seq 50); do
    window=$(xdotool search --onlyvisible --name '^Zortana$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.2
  done
  if [ -n "$window" ]; then
    eval "$(xdotool getwindowgeometry --shell "$window")"
    border=$(((WIDTH - 363) / 2))
    xdotool mousemove --window "$window" $((border + 270 + 34)) $((HEIGHT - border - 152 + 90 + 14)) click 1
  fi
  if wait "$click_pid"; then tail -n 1 "$tmp/pointer-click.txt"; else
    cat "$tmp/pointer-click.txt"
    fail "$arch: a pointer click on BT3"
  fi

  # zortana.exe's reading of its command line: each line of the shared table given
  # exactly (tests/module/win32/ArgumentWords.cpp), with no SHELL32 loaded for it.
  if (cd "$bin" && timeout 300 wine argwords.exe </dev/null >"$tmp/argwords.txt" 2>&1); then
    tail -n 1 "$tmp/argwords.txt"
  else
    cat "$tmp/argwords.txt"
    fail "$arch: zortana.exe's command line"
  fi
  # The DLLs a dialog run of zortana.exe loads (Wine's +loaddll trace of its own
  # process): no SHELL32; no COMCTL32 without a tip; no OLEACC while no client asks.
  (cd "$bin" && WINEDEBUG=-all,+loaddll,+pid timeout 120 wine zortana.exe --backend win32 \
    --countdown 1 --title zortana-dlls --no-sound </dev/null >"$tmp/loaddll.out" \
    2>"$tmp/loaddll.txt") || true
  dll_pid=$(grep -i 'zortana.exe" at' "$tmp/loaddll.txt" | head -n 1 | cut -d: -f1)
  if [ -z "$dll_pid" ]; then
    fail "$arch: no trace of the DLLs zortana.exe loads"
  elif grep "^$dll_pid:" "$tmp/loaddll.txt" | grep -iE 'shell32|comctl32|oleacc'; then
    fail "$arch: zortana.exe loaded a DLL it does not need"
  fi

  # zortana.exe: the CLI suite's groups that need no POSIX terminal or signal, then the
  # native window answered by xdotool and stopped by Ctrl+C at its console. A dialog kept
  # open in the background keeps Wine's desktop process up between the runs (each run
  # would otherwise wait for a new one).
  wine zortana.exe --backend win32 --title zortana-keep-desktop --no-sound </dev/null \
    >/dev/null 2>&1 &
  keep_pid=$!
  for group in buttons placement countdown routing refusals reopen texts bad_inputs \
    record_commands record_pipe show other_platforms file_names device_names win32_window \
    win32_shared_record console_interrupt; do
    status=0
    LC_ALL=C.UTF-8 DBUS_SESSION_BUS_ADDRESS=disabled: timeout 600 /usr/bin/python3 \
      "$root/tests/cli/zortana_test.py" --wrapper wine "$bin/zortana.exe" $group \
      </dev/null >"$tmp/cli-$group.txt" 2>&1 || status=$?
    case $status in
      0) echo "ok zortana.exe $group" ;;
      77) echo "SKIP zortana.exe $group: $(tail -n 1 "$tmp/cli-$group.txt")" ;;
      *) cat "$tmp/cli-$group.txt"; fail "$arch: zortana.exe $group" ;;
    esac
  done
  kill "$keep_pid" 2>/dev/null || true
  wait "$keep_pid" 2>/dev/null || true

  if [ $screenshot = 1 ] && [ $arch = i686 ]; then
    # The bitmaps beside the programs' folder, where an installed host keeps them.
    mkdir -p "$root/docs/screenshots"
    rm -rf "$root/$build/Img"
    cp -r "$root/Img" "$root/$build/Img"
    timeout 120 wine comhost.exe show 14 </dev/null >"$tmp/show.txt" 2>&1 &
    show_pid=$!
    sleep 6  # navy countdown
    window=$(xdotool search --name '^Zortana$' | head -n 1)
    import -window "$window" "$root/docs/screenshots/win32-dialog.png"
    sleep 6  # red once the warning threshold is reached
    import -window "$window" "$root/docs/screenshots/win32-dialog-warning.png"
    wait "$show_pid"
  fi

  # A host that loads the module at run time only: unloading it unloads zorrt, and the
  # dialog's window class goes with it.
  if timeout 120 wine detachhost.exe </dev/null >"$tmp/detachhost.txt" 2>&1; then
    tail -n 1 "$tmp/detachhost.txt"
  else
    cat "$tmp/detachhost.txt"
    fail "$arch: the window class after zorrt.dll is unloaded"
  fi

  # Script clients: Wine's cscript fills Zortana.Record, opens MZOR.FZOR, the suite
  # presses No (Alt+N) from outside, the script reads the answer.
  for client in record.vbs record.js; do
    run_script $client &
    script_pid=$!
    press_in_window "Zortana script" n || fail "$arch: $client: no dialog window to press No in"
    wait "$script_pid" || fail "$arch: $client: cscript status $?"
  done
  expect_lines "$tmp/record.vbs.txt" "VBScript client" "answer ok=True button=2 check=0 timeout=0" \
    "LINE_1 reads back" "Bytes is an array" "Clear made it blank" "Bytes written back" "done"
  expect_lines "$tmp/record.js.txt" "JScript client" "answer ok=true button=2 check=0 timeout=0" \
    "LINE_1 reads back" "done"
  # The console shows the character as its code page can; the description is checked
  # around it, byte by byte.
  tr -d '\r' <"$tmp/record.js.txt" | LC_ALL=C grep -q "^error: TITLE: '.*' (U+2713) has no Windows-1252 form (TITLE holds at most 50 characters of Windows-1252)$" ||
    fail "$arch: JScript client: a character Windows-1252 lacks is an error with its description"
  run_script too-long.vbs || true  # the uncaught error ends the script
  expect_lines "$tmp/too-long.vbs.txt" "a text too long" \
    "caught 80070057 from Zortana.Record: TITLE: the text has 51 characters; TITLE holds at most 50 characters" \
    "TITLE is still []"
  if grep -q "not reached" "$tmp/too-long.vbs.txt"; then fail "$arch: the uncaught error did not stop the script"; fi
  # Values a field does not hold are refused: every kind of variant from C++, then the
  # script engines' own values (tables of cases; each script prints what differs).
  if timeout 120 wine recordvalues.exe </dev/null >"$tmp/recordvalues.txt" 2>&1; then
    tail -n 1 "$tmp/recordvalues.txt"
  else
    cat "$tmp/recordvalues.txt"
    fail "$arch: Zortana.Record's values by kind of variant"
  fi
  for client in values.js values.vbs; do
    run_script $client || fail "$arch: $client: cscript status $?"
    expect_lines "$tmp/$client.txt" "$client: values a field holds" "all rows as expected" "done"
  done
  run_script no-record.vbs || fail "$arch: no-record.vbs: cscript status $?"
  expect_lines "$tmp/no-record.vbs.txt" "DoModal without a record" \
    "refused: DoModal refused: no record WK_ZORTANA is shared (share its 575 bytes with ZorrtShareRecord first)" \
    "then ok=True timeout=2" "done"

  timeout 120 wine "$regsvr32" /u /s zorrt.dll </dev/null >/dev/null 2>&1 || fail "$arch: regsvr32 /u zorrt.dll"
  for key in "HKCR\\CLSID\\$record_clsid" "HKCR\\Zortana.Record.1" "HKCR\\Zortana.Record" "HKCR\\TypeLib\\$record_libid"; do
    if wine reg query "$key" /reg:$bits </dev/null >/dev/null 2>&1; then fail "$arch: $key left after /u"; fi
  done
  timeout 120 wine "$regsvr32" /u /s M-ZOR.dll </dev/null >/dev/null 2>&1 || fail "$arch: regsvr32 /u M-ZOR.dll"
  for key in "HKCR\\CLSID\\$clsid" "HKCR\\MZOR.FZOR.1" "HKCR\\MZOR.FZOR" "HKCR\\TypeLib\\$libid"; do
    if wine reg query "$key" /reg:$bits </dev/null >/dev/null 2>&1; then fail "$arch: $key left after /u"; fi
  done
  # And a second time, once all is gone.
  for dll in zorrt.dll M-ZOR.dll; do
    status=0
    timeout 120 wine "$regsvr32" /u /s $dll </dev/null >/dev/null 2>&1 || status=$?
    [ $status = 0 ] || fail "$arch: a second regsvr32 /u $dll: status $status"
  done
  cd "$root"
  wineserver -k >/dev/null 2>&1 || true
done

# Both bitnesses registered in one prefix (the 64-bit one, with its 32-bit side): each
# class has an entry in each registry view, while the ProgIDs and the type libraries'
# keys are one for both. Unregistering either bitness first keeps what the other still
# uses, so its script clients still make both objects; unregistering both leaves nothing.
echo "== both bitnesses in one prefix"
export WINEPREFIX=$root/build-win64/wineprefix
wineserver -p >/dev/null 2>&1 </dev/null
tmp=$root/build-win64/test-output
servers() {  # register|unregister bits
  local bin=$root/build-win32/bin regsvr32='C:\windows\syswow64\regsvr32.exe' flag=""
  [ "$2" = 64 ] && bin=$root/build-win64/bin regsvr32='C:\windows\system32\regsvr32.exe'
  [ "$1" = unregister ] && flag=/u
  for dll in M-ZOR.dll zorrt.dll; do
    (cd "$bin" && timeout 120 wine "$regsvr32" $flag /s $dll </dev/null >/dev/null 2>&1) ||
      fail "both bitnesses: $1 the $2-bit $dll"
  done
}
shared_keys=("HKCR\\MZOR.FZOR.1\\CLSID" "HKCR\\MZOR.FZOR\\CLSID" "HKCR\\Zortana.Record.1\\CLSID"
  "HKCR\\Zortana.Record\\CLSID" "HKCR\\TypeLib\\$libid\\7ea.4" "HKCR\\TypeLib\\$record_libid\\1.0")
for first in 64 32; do
  other=$((96 - first))
  servers register 32
  servers register 64
  servers unregister $first
  servers unregister $first  # nothing of that bitness left: still a success, and harmless
  for key in "${shared_keys[@]}"; do
    wine reg query "$key" /reg:$other </dev/null >/dev/null 2>&1 ||
      fail "both bitnesses: $key gone after /u of the $first-bit servers"
  done
  if [ $other = 32 ]; then arch=i686; cd "$root/build-win32/bin"; else arch=x86_64; cd "$root/build-win64/bin"; fi
  mkdir -p ../test-output
  tmp=$PWD/../test-output
  run_script progid.vbs || fail "both bitnesses: progid.vbs: cscript status $?"
  expect_lines "$tmp/progid.vbs.txt" "the $other-bit client after /u of the $first-bit servers" \
    "made both, ok=True timeout=1" "done"
  cd "$root"
  servers unregister $other
  for key in "${shared_keys[@]}" "HKCR\\CLSID\\$clsid" "HKCR\\CLSID\\$record_clsid"; do
    for view in 32 64; do
      if wine reg query "$key" /reg:$view </dev/null >/dev/null 2>&1; then
        fail "both bitnesses: $key left in the $view-bit view after /u of both"
      fi
    done
  done
done
wineserver -k >/dev/null 2>&1 || true
unset WINEPREFIX

# A clean cross build (a new build folder, no Wine prefix yet) makes its prefix once,
# before either build tool runs in it.
for arch in i686 x86_64; do
  echo "== clean cross build, $arch"
  bash tests/module/win32/clean_builds.sh 1 $arch || fail "$arch: a clean cross build"
done

echo "Windows suite: $failures failure(s)"
[ $failures -eq 0 ]
