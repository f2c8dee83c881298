#!/usr/bin/env bash
# Cross builds M-ZOR.dll for 32- and 64-bit Windows and tests it under Wine on a
# private X display: export table and resources, regsvr32 and /u with the registry
# keys, and a COM host driving the real dialog. Each architecture gets a throw-away Wine
# prefix of its own (build-win32/wineprefix, build-win64/wineprefix), whose wineserver is
# stopped when it is done. The X server takes the first free display from
# ZORTANA_WINE_DISPLAY_FIRST (93) on, so the suite runs beside other X servers.
#
#   scripts/tests.d/50-windows.sh [--screenshot]   (also writes docs/screenshots/win32-dialog.png
#                                                   and win32-dialog-192dpi.png)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
first_display=${ZORTANA_WINE_DISPLAY_FIRST:-93}
screenshot=0
[ "${1:-}" = "--screenshot" ] && screenshot=1

# The tests install nothing: 32-bit Wine comes with `bash scripts/setup.sh test`.
if ! dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q "install ok installed"; then
  echo "50-windows.sh: 32-bit Wine (wine32:i386) is missing; run: bash scripts/setup.sh test" >&2
  exit 1
fi

export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
xvfb_pid=""
cleanup() {
  if [ -n "${WINEPREFIX:-}" ]; then wineserver -k >/dev/null 2>&1 || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT

# Starts Xvfb on the first display from $first_display on that has no lock file and no
# socket and that it really gets, and waits (at most 10 s) until it answers.
start_xvfb() {
  local n tries
  for ((n = first_display; n < first_display + 100; n++)); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for ((tries = 0; tries < 100; tries++)); do
      if xdpyinfo -display ":$n" >/dev/null 2>&1; then
        export DISPLAY=:$n
        echo "== X display :$n"
        return 0
      fi
      kill -0 "$xvfb_pid" 2>/dev/null || break  # another server took it first
      sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  done
  echo "FAIL no X display could be started from :$first_display on" >&2
  return 1
}
start_xvfb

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
  cmake --build $build --target M-ZOR comhost winprobe zortana_win
  bin=$root/$build/bin
  tmp=$root/$build/test-output
  mkdir -p "$tmp"

  /usr/bin/python3 tests/module/win32/check_module_dll.py $arch-w64-mingw32-objdump "$bin/M-ZOR.dll" ||
    fail "$arch: export table and resources"

  cd "$bin"
  timeout 120 wine "$regsvr32" /s M-ZOR.dll </dev/null >/dev/null 2>&1 || fail "$arch: regsvr32 M-ZOR.dll"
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
ROWS

  for scenario in typelib unload by-class-click by-name-click access-key escape countdown host-deactivate \
    picture; do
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
  for scenario in placement keys-shared keys-check ticks ticks-catch-up; do run_probe $scenario; done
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

  # zortana.exe: a record file with a countdown of one second comes back answered;
  # a file of the wrong size is refused and left as it was.
  # The record's fields come from <zortana/record.h> (tests/cli/record_fields.py).
  /usr/bin/python3 - "$tmp/record.bin" "$tmp/short.bin" "$root/tests/cli" <<'PY'
import struct, sys
sys.path.insert(0, sys.argv[3])
from record_fields import FIELDS, INTEGERS, RECORD_LENGTH
record = bytearray(b" " * RECORD_LENGTH)
def put(name, value):
    struct.pack_into("<h", record, FIELDS[name][0], value)
for name in INTEGERS:
    put(name, 0)
record[FIELDS["CHECK_INITIAL"][0]] = ord("0")
put("DEFAULT_BUTTON", 1)
put("COUNTDOWN_SECONDS", 1)
put("ANSWER_BUTTON", -1)
open(sys.argv[1], "wb").write(record)
open(sys.argv[2], "wb").write(b"0123456789")
PY
  status=0
  timeout 120 wine zortana.exe ../test-output/record.bin </dev/null >"$tmp/zortana.txt" 2>&1 || status=$?
  timeout_answer=$(/usr/bin/python3 -c 'import struct, sys
sys.path.insert(0, sys.argv[2])
from record_fields import FIELDS
print(struct.unpack_from("<H", open(sys.argv[1], "rb").read(), FIELDS["ANSWER_TIMEOUT"][0])[0])' \
    "$tmp/record.bin" "$root/tests/cli")
  [ $status = 0 ] && [ "$timeout_answer" = 1 ] || fail "$arch: zortana.exe record.bin: status $status, ANSWER_TIMEOUT $timeout_answer"
  status=0
  timeout 120 wine zortana.exe ../test-output/short.bin </dev/null >"$tmp/zortana-short.txt" 2>&1 || status=$?
  [ $status = 2 ] && [ "$(cat "$tmp/short.bin")" = 0123456789 ] && grep -q "exactly 575 bytes" "$tmp/zortana-short.txt" ||
    fail "$arch: zortana.exe refuses a short record file (status $status)"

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

  timeout 120 wine "$regsvr32" /u /s M-ZOR.dll </dev/null >/dev/null 2>&1 || fail "$arch: regsvr32 /u M-ZOR.dll"
  for key in "HKCR\\CLSID\\$clsid" "HKCR\\MZOR.FZOR.1" "HKCR\\MZOR.FZOR" "HKCR\\TypeLib\\$libid"; do
    if wine reg query "$key" /reg:$bits </dev/null >/dev/null 2>&1; then fail "$arch: $key left after /u"; fi
  done
  cd "$root"
  wineserver -k >/dev/null 2>&1 || true
done

echo "Windows suite: $failures failure(s)"
[ $failures -eq 0 ]
