#!/usr/bin/env bash
# Regenerates the figures of bench/README.md in place (and prints them): the engine's
# cost (Google Benchmark), one table of open latency, peak memory and countdown error of
# zortana and the programs it is compared with, all measured in one interleaved run
# under an Xvfb of its own, on a display that Xvfb picks itself, what zortana_prepare
# gives a host's first dialog, and the peak memory of a long-lived host. Builds in
# build-bench, and zortana.exe in build-bench-win64 with a Wine prefix there, made once.
# A program that cannot be built or is not installed shows as missing.
#   bench/figures.sh [RUNS]   (15 rounds by default)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=build-bench
win=build-bench-win64
runs=${1:-15}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORTANA_TESTS=OFF \
  -DZORTANA_SANITIZE=OFF -DZORTANA_BENCH=ON -DZORTANA_QT=ON -DZORTANA_TTY=ON >/dev/null
cmake --build "$build" --target engine_bench zortana long_lived_host prepared_host M-ZOR >/dev/null
cc -O2 -Wall -Wextra -Werror -o "$build/mapwait" bench/mapwait.c -lX11
cc -O2 -Wall -Wextra -Werror -o "$build/xlibwindow" bench/xlibwindow.c -lX11
# shellcheck disable=SC2046
c++ -O2 -fPIC -o "$build/qmessagebox" bench/qmessagebox.cpp $(pkg-config --cflags --libs Qt6Widgets)
rm -f "$build/flchoice"
if command -v fltk-config >/dev/null; then
  # shellcheck disable=SC2046
  c++ -O2 -Wall -Werror -o "$build/flchoice" bench/flchoice.cpp $(fltk-config --cxxflags --ldflags)
fi

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wine_ready=0
if command -v x86_64-w64-mingw32-gcc >/dev/null && command -v wine >/dev/null; then
  cmake -S . -B "$win" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DZORTANA_TESTS=OFF -DZORTANA_BENCH=OFF -DZORTANA_QT=OFF \
    -DZORTANA_TTY=OFF >/dev/null
  cmake --build "$win" --target zortana >/dev/null
  x86_64-w64-mingw32-gcc -O2 -Wall -Werror -mwindows -o "$win/bin/messageboxw.exe" bench/messageboxw.c
  export ZORTANA_EXE="$root/$win/bin/zortana.exe" MESSAGEBOXW_EXE="$root/$win/bin/messageboxw.exe"
  wine_ready=1
fi

source tests/support/private_x.sh
work=$(mktemp -d)
keep_desktop=
cleanup() {
  if [ -n "$keep_desktop" ]; then kill "$keep_desktop" 2>/dev/null || true; fi
  if [ -n "${WINEPREFIX:-}" ]; then wineserver -k >/dev/null 2>&1 || true; fi
  stop_private_x || true
  rm -rf "$work"
}
trap cleanup EXIT
start_private_x "$work"

if [ $wine_ready = 1 ]; then
  export WINEPREFIX="$root/$win/wineprefix"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    timeout 300 wine wineboot -i </dev/null >/dev/null 2>&1
    # Without a window manager Wine draws the title bars itself; fonts for the dialogs.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
    cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
  fi
  wineserver -p >/dev/null 2>&1 </dev/null # one server for the whole run, not one per start
  # Wine's desktop process ends a while after its last window, and the next Wine program
  # would pay its start: between two rounds the others run for seconds, so the first Wine
  # row of each round paid it and the second did not. A window kept open for the whole run
  # keeps the desktop up for both alike (mapped before any measurement, so mapwait never
  # takes it for a program's window).
  wine "$ZORTANA_EXE" --backend win32 --no-sound --title figures-keep-desktop --buttons ok \
    </dev/null >/dev/null 2>&1 &
  keep_desktop=$!
  timeout 120 xdotool search --sync --onlyvisible --name '^figures-keep-desktop$' >/dev/null ||
    echo "figures.sh: Wine's desktop window did not appear" >&2
fi

version() { dpkg-query -W -f='${Version}' "$1" 2>/dev/null || echo missing; }
commit=$(git rev-parse --short HEAD)
[ -z "$(git status --porcelain -- . ':!bench/README.md')" ] || commit="$commit with uncommitted changes"
out="$work/figures.md"
{
  echo "Taken $(date -u '+%Y-%m-%d %H:%M UTC') at commit $commit on $(lscpu | sed -n 's/^Model name: *//p')," \
    "$(nproc) CPUs, $(uname -sr), $(. /etc/os-release && echo "$PRETTY_NAME"); the machine was" \
    "shared with other builds and tests."
  echo "Versions: Qt $(pkg-config --modversion Qt6Widgets), FLTK $(version libfltk1.3)," \
    "zenity $(version zenity), yad $(version yad), whiptail $(version whiptail)," \
    "dialog $(version dialog), Wine $(version wine64)."
  echo
  echo "Engine, one delivery through the entry:"
  echo '```'
  "$build/bench/engine_bench" --benchmark_min_time=0.5 2>/dev/null | sed -n '/^Benchmark/,$p'
  echo '```'
  echo
  # A session bus of the run's own, ended with it, so that no program autolaunches one.
  bus=()
  if command -v dbus-run-session >/dev/null; then bus=(dbus-run-session --); fi
  # The services the bus starts write to its standard output: only the table goes on fd 3.
  XDG_RUNTIME_DIR="$work" "${bus[@]}" sh -c 'exec python3 bench/figures.py "$@" >&3' sh \
    "$build" "$runs" 3>&1 >/dev/null
  echo
  echo "A host that prepares its first window (zortana_prepare) at start, against one that does not:"
  echo
  XDG_RUNTIME_DIR="$work" "${bus[@]}" python3 bench/prepared_figures.py "$build" "$runs"
  echo
  echo "A long-lived host (its own peak RSS): 100,000 openings of one form object, then"
  echo "countdowns of 10, 3,276 and 32,767 s played to the timeout:"
  echo '```'
  for mode in "openings 100000" "countdown 32767"; do
    # shellcheck disable=SC2086
    env -u ZORTANA_BACKEND "$build/bench/long_lived_host" "$build/module/M-ZOR.so" $mode
  done
  echo '```'
} | tee "$out"

# The figures replace what stands between the two markers of bench/README.md.
python3 - bench/README.md "$out" <<'EOF'
import sys
readme, figures = sys.argv[1], open(sys.argv[2]).read()
text = open(readme).read()
begin, end = "<!-- figures: begin -->\n", "<!-- figures: end -->"
head, rest = text.split(begin, 1)
_, tail = rest.split(end, 1)
open(readme, "w").write(head + begin + figures.rstrip("\n") + "\n" + end + tail)
EOF
