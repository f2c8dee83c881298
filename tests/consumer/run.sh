#!/usr/bin/env bash
# The installed package as a host developer meets it: cmake --install into a temporary
# prefix, checks of what is there (library exports and SONAME, headers, package files,
# licence, man page, version), then the prefix moved elsewhere and two small hosts built
# against it, one with find_package and one with pkg-config, each answering a scripted
# dialog through M-ZOR.so. With --window, also that the installed and the built program
# find their icons without --image-base, and that the README's host opens the real Qt
# dialog through the installed M-ZOR.so and answers a key press (under an Xvfb of its own).
# With --c-host-window, the README's C host (examples/c-host) built with cc and pkg-config
# and with CMake shows the real Qt dialog on an Xvfb of its own, answered by a key press
# and closed by Escape.
#   run.sh BUILD_DIR [--window | --c-host-window]
#   exit 0 pass, 1 fail, 77 a needed tool is missing
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd) || exit 1
window=""
c_host_window=""
[ "${2:-}" = "--window" ] && window=yes
[ "${2:-}" = "--c-host-window" ] && c_host_window=1
source "$here/../support/private_x.sh"

work=$(mktemp -d)
cleanup() {
  stop_private_x
  rm -rf "$work"
}
trap cleanup EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }
need() { command -v "$1" >/dev/null || { echo "SKIP: $1 is not installed"; exit 77; }; }
for tool in cmake readelf nm c++filt pkg-config make cc; do need "$tool"; done

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install"; exit 1; }
libdir=$(sed -n 's/^libdir=\${prefix}\///p' "$prefix"/lib*/pkgconfig/zortana.pc "$prefix"/lib/*/pkgconfig/zortana.pc 2>/dev/null | head -1)
[ -n "$libdir" ] || { fail "no zortana.pc with a libdir under $prefix"; exit 1; }

if [ -z "$window" ]; then
  # What a host and a distribution find: one path a line.
  for path in bin/zortana share/man/man1/zortana.1 "$libdir/libzorrt.so" "$libdir/zortana/M-ZOR.so" \
      include/zortana/mzor.h include/zortana/record.h include/zortana/version.h \
      include/zortana/zortana.h \
      share/zortana/Img/Zor/Warning.bmp "$libdir/cmake/zortana/zortana-config.cmake" \
      "$libdir/cmake/zortana/zortana-config-version.cmake" \
      "$libdir/cmake/zortana/zortana-targets.cmake" "$libdir/pkgconfig/zortana.pc" \
      share/doc/zortana/LICENSE share/doc/zortana/README.md \
      share/doc/zortana/examples/minimal-host/MinimalHost.cpp; do
    [ -e "$prefix/$path" ] || fail "not installed: $path"
  done
  [ -e "$prefix/Img" ] && fail "icons still installed to <prefix>/Img"
  [ -e "$prefix/$libdir/M-ZOR.so" ] && fail "M-ZOR.so installed among the libraries"
  [ -e "$prefix/share/doc/libzorrt1" ] && fail "a Debian package's copyright installed outside CPack"

  # zortana.pc prints the prefix's own paths, never ../ from its folder.
  pc() { PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig" pkg-config "$@" zortana | sed "s/ *$//"; }
  [ "$(pc --cflags)" = "-I$prefix/include" ] || fail "pkg-config --cflags says '$(pc --cflags)'"
  [ "$(pc --libs)" = "-L$prefix/$libdir -lzorrt" ] || fail "pkg-config --libs says '$(pc --libs)'"
  [ "$(pc --variable=module)" = "$prefix/$libdir/zortana/M-ZOR.so" ] ||
    fail "pkg-config --variable=module says '$(pc --variable=module)'"

  zorrt=$prefix/$libdir/libzorrt.so
  soname=$(readelf -d "$zorrt" | sed -n 's/.*Library soname: \[\(.*\)\]/\1/p')
  [[ "$soname" =~ ^libzorrt\.so\.[0-9]+$ ]] || fail "libzorrt SONAME '$soname' is not versioned"
  symbols=$(nm -D --defined-only "$zorrt") || fail "nm -D $zorrt"
  [ -n "$symbols" ] || fail "nm -D lists nothing in $zorrt"
  internal=$(printf '%s\n' "$symbols" | c++filt | grep 'zortana::')
  [ -z "$internal" ] || fail "libzorrt exports internals: $(echo "$internal" | head -3)"
  exported=$(printf '%s\n' "$symbols" | awk '$2 != "A" {sub(/@.*/, "", $3); print $3}' | sort | tr '\n' ' ')
  want="ZorrtModuleImportsV1 ZorrtSetMessageHandler ZorrtShareRecord ZorrtUseEventScript ZorrtWithdrawRecord "
  want+="zortana_last_error zortana_prepare zortana_show zortana_status_text zortana_version "
  [ "$exported" = "$want" ] || fail "libzorrt exports '$exported', want '$want'"

  # One version everywhere: the program, the man page, the package's version file.
  version=$("$prefix/bin/zortana" --version) || fail "zortana --version"
  man_version=$(sed -n '1s/^\.TH ZORTANA 1 "[^"]*" "\([^"]*\)".*/\1/p' "$prefix/share/man/man1/zortana.1")
  [ "$version" = "$man_version" ] || fail "--version '$version', man page '$man_version'"
  grep -q "PACKAGE_VERSION \"${version#zortana }\"" \
    "$prefix/$libdir/cmake/zortana/zortana-config-version.cmake" ||
    fail "the package's version file does not say ${version#zortana }"
  [ "$(pc --modversion)" = "${version#zortana }" ] || fail "zortana.pc says version $(pc --modversion)"
fi

# Anywhere: the prefix moved after installing still serves hosts and finds its icons
# (pkg-config told where it went, as the README says).
mv "$prefix" "$work/moved"
prefix=$work/moved
moved_pkg_config="pkg-config --define-variable=prefix=$prefix"

# The README's C host from the moved prefix into $1: $1/by-cmake/c-host (find_package)
# and $1/c-host-pc (cc and pkg-config, as the README says, plus an rpath to the prefix).
build_c_host() {
  local out=$1
  mkdir -p "$out"
  cmake -S "$c_host" -B "$out/by-cmake" -DCMAKE_PREFIX_PATH="$prefix" >"$out/cmake.log" 2>&1 &&
    cmake --build "$out/by-cmake" >>"$out/cmake.log" 2>&1 ||
    { cat "$out/cmake.log"; fail "the README's C host does not build with find_package"; }
  # shellcheck disable=SC2046
  PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig" cc "$c_host/host.c" -o "$out/c-host-pc" \
    $(PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig" $moved_pkg_config --cflags --libs zortana) \
    -Wl,-rpath,"$prefix/$libdir" || fail "the README's C host does not build with cc and pkg-config"
}

if [ -n "$c_host_window" ]; then
  for tool in Xvfb xdotool cc; do need "$tool"; done
  [ -e "$prefix/$libdir/zortana/libzortana-qt.so" ] || { echo "SKIP: the Qt backend is not built"; exit 77; }
  c_host=$here/../../examples/c-host
  build_c_host "$work/c-host"
  start_private_x "$work" || { fail "Xvfb did not start"; exit 1; }
  # program | key | what the host prints
  for row in "$work/c-host/c-host-pc|alt+n|answer=2 (button 2 was pressed)" \
      "$work/c-host/by-cmake/c-host|Escape|answer=5 (the dialog was closed without an answer)"; do
    IFS='|' read -r c_program key said <<<"$row"
    [ -x "$c_program" ] || continue
    env -u WAYLAND_DISPLAY -u ZORTANA_BACKEND ZORTANA_DEBUG=1 QT_QPA_PLATFORM=xcb \
      DBUS_SESSION_BUS_ADDRESS=disabled: setsid "$c_program" </dev/null >"$work/out" 2>"$work/err" &
    host_pid=$!
    wid=$(timeout 20 xdotool search --sync --onlyvisible --name "^Guardar cambios\$" | head -1)
    if [ -n "$wid" ]; then
      xdotool windowfocus --sync "$wid" && xdotool key "$key"
    else
      fail "$c_program shows no window"
    fi
    timeout 30 tail --pid="$host_pid" -f /dev/null || { fail "$c_program did not end"; kill "$host_pid"; }
    wait "$host_pid"
    [ "$(cat "$work/out")" = "$said" ] ||
      fail "$c_program after $key: '$(cat "$work/out")' $(head -3 "$work/err")"
    grep -q "\.bmp" "$work/err" && fail "the module's window misses an icon: $(grep '\.bmp' "$work/err" | head -1)"
  done
  [ "$failed" = 0 ] && echo "consumer: pass"
  exit "$failed"
fi

if [ -z "$window" ]; then
  cmake -S "$here/cmake" -B "$work/by-cmake" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_BUILD_TYPE=Release >"$work/cmake.log" 2>&1 &&
    cmake --build "$work/by-cmake" >>"$work/cmake.log" 2>&1 ||
    { cat "$work/cmake.log"; fail "the find_package host does not build"; }
  mkdir -p "$work/by-pkgconfig"
  PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig" make -s -C "$work/by-pkgconfig" \
    -f "$here/pkgconfig/Makefile" PKG_CONFIG="$moved_pkg_config" SOURCE="$here/ConsumerHost.cpp" >"$work/pc.log" 2>&1 ||
    { cat "$work/pc.log"; fail "the pkg-config host does not build"; }
  # zortana as a subproject: the package's target names, without zortana's tests or CPack.
  source=$(cd "$here/../.." && pwd)
  cmake -S "$here/subproject" -B "$work/sub" -G Ninja -DZORTANA_SOURCE="$source" \
    -DCMAKE_BUILD_TYPE=Release -DZORTANA_QT=OFF -DZORTANA_TTY=OFF >"$work/sub.log" 2>&1 &&
    cmake --build "$work/sub" --target consumer-host -j4 >>"$work/sub.log" 2>&1 ||
    { cat "$work/sub.log"; fail "the subproject host does not build"; }
  [ -e "$work/sub/zortana/tests" ] && fail "zortana's tests are built as a subproject"
  [ -e "$work/sub/CPackConfig.cmake" ] && fail "zortana sets up CPack as a subproject"
  out=$(timeout 30 "$work/sub/consumer-host" click:2 2 2>&1) || fail "subproject host: $out"

  # The README's minimal host, built both ways exactly as the README says.
  example=$here/../../examples/minimal-host
  cmake -S "$example" -B "$work/minimal" -DCMAKE_PREFIX_PATH="$prefix" >"$work/minimal.log" 2>&1 &&
    cmake --build "$work/minimal" >>"$work/minimal.log" 2>&1 ||
    { cat "$work/minimal.log"; fail "the README's host does not build with find_package"; }
  export PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig"
  # shellcheck disable=SC2046
  c++ -std=c++17 "$example/MinimalHost.cpp" -o "$work/minimal-pc" $($moved_pkg_config --cflags --libs zortana) \
    -DZORTANA_MODULE="\"$($moved_pkg_config --variable=module zortana)\"" \
    -Wl,-rpath,"$($moved_pkg_config --variable=libdir zortana)" ||
    fail "the README's host does not build with pkg-config"
  unset PKG_CONFIG_PATH
  for minimal in "$work/minimal/minimal-host" "$work/minimal-pc"; do
    out=$(timeout 30 "$minimal" click:2 2>&1)
    [ "$out" = "answered=1 button=2" ] || fail "$minimal click:2 printed '$out'"
  done
  # The README shows the same host and the same CMakeLists.txt.
  python3 - "$here/../../README.md" "$example/MinimalHost.cpp" "$example/CMakeLists.txt" <<'PY' ||
import sys
readme = open(sys.argv[1], encoding="utf-8").read()
for path in sys.argv[2:]:
    if open(path, encoding="utf-8").read().strip() not in readme:
        sys.exit(f"README.md does not show {path} as it is")
PY
    fail "README.md and examples/minimal-host differ"

  # The README's C host, built both ways exactly as the README says: each gives the
  # scripted answers, and says which module it missed when the package has none.
  c_host=$here/../../examples/c-host
  build_c_host "$work/c-host"
  for c_program in "$work/c-host/by-cmake/c-host" "$work/c-host/c-host-pc"; do
    [ -x "$c_program" ] || continue
    # script | what the host prints | its exit status
    for row in "click:2|answer=2 (button 2 was pressed)|0" "click:3|answer=3 (button 3 was pressed)|0" \
        "tick|answer=6 (the event script ended with the dialog still open)|0"; do
      IFS='|' read -r script said status <<<"$row"
      out=$(timeout 30 "$c_program" "$script" 2>&1)
      got=$?
      [ "$got" = "$status" ] && [ "$out" = "$said" ] ||
        fail "$c_program $script: exit $got, printed '$out' (want $status, '$said')"
    done
  done
  module=$(realpath "$(PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig" $moved_pkg_config --variable=module zortana)")
  mv "$module" "$work/M-ZOR.so.away" || fail "no module at $module"
  out=$(timeout 30 "$work/c-host/c-host-pc" click:2 2>&1)
  got=$?
  [ "$got" = 2 ] && [[ "$out" == "no dialog: the module M-ZOR.so is not installed with libzorrt"*"$module"* ]] ||
    fail "the C host without its module: exit $got, printed '$out'"
  mv "$work/M-ZOR.so.away" "$module"
  python3 - "$here/../../README.md" "$c_host/host.c" "$c_host/CMakeLists.txt" <<'PY' ||
import sys
readme = open(sys.argv[1], encoding="utf-8").read()
for path in sys.argv[2:]:
    if open(path, encoding="utf-8").read().strip() not in readme:
        sys.exit(f"README.md does not show {path} as it is")
PY
    fail "README.md and examples/c-host differ"

  # script | the button the host expects | the host's exit status
  runs=("click:2|2|0" "click:3|3|0" "click:1|2|1")
  for host in by-cmake by-pkgconfig; do
    [ -x "$work/$host/consumer-host" ] || continue
    for row in "${runs[@]}"; do
      IFS='|' read -r script button status <<<"$row"
      out=$(timeout 30 "$work/$host/consumer-host" "$script" "$button" 2>&1)
      got=$?
      [ "$got" = "$status" ] || fail "$host $script expecting $button: exit $got ($out)"
    done
    # The host takes libzorrt from the prefix it was built against.
    loaded=$(ldd "$work/$host/consumer-host" | sed -n 's/.*libzorrt\.so[.0-9]* => \(.*\) (.*/\1/p')
    [ -n "$loaded" ] && [ "$(realpath "$loaded")" = "$(realpath "$prefix/$libdir/libzorrt.so")" ] ||
      fail "$host loads libzorrt from '$loaded', not from the prefix"
  done
else
  need Xvfb
  [ -e "$prefix/$libdir/zortana/libzortana-qt.so" ] || { echo "SKIP: the Qt backend is not built"; exit 77; }
  start_private_x "$work" || { fail "Xvfb did not start"; exit 1; }
  # A missing bitmap shows as Qt's read warning naming it (with ZORTANA_DEBUG=1).
  for program in "$prefix/bin/zortana" "$build/cli/zortana"; do
    timeout 30 env ZORTANA_DEBUG=1 DBUS_SESSION_BUS_ADDRESS=disabled: \
      "$program" --backend qt --icon error --countdown 1 --no-sound >"$work/out" 2>"$work/err"
    got=$?
    [ "$got" = 4 ] || fail "$program: exit $got (want 4, the countdown): $(head -3 "$work/err")"
    grep -q "Error.bmp" "$work/err" && fail "$program does not find its icons: $(grep Error.bmp "$work/err" | head -1)"
  done

  # The README's host, built from the moved prefix alone, shows the real Qt dialog through
  # M-ZOR.so and gets BT2's answer from a key press (Alt+N, "No"); the module's window
  # finds the prefix's icons too.
  need xdotool
  export PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig"
  # shellcheck disable=SC2046
  c++ -std=c++17 "$here/../../examples/minimal-host/MinimalHost.cpp" -o "$work/minimal-window" \
    $($moved_pkg_config --cflags --libs zortana) \
    -DZORTANA_MODULE="\"$($moved_pkg_config --variable=module zortana)\"" \
    -Wl,-rpath,"$($moved_pkg_config --variable=libdir zortana)" || fail "the README's host does not build"
  env -u WAYLAND_DISPLAY -u ZORTANA_BACKEND ZORTANA_DEBUG=1 QT_QPA_PLATFORM=xcb \
    DBUS_SESSION_BUS_ADDRESS=disabled: setsid "$work/minimal-window" </dev/null \
    >"$work/out" 2>"$work/err" &
  host_pid=$!
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name "^Guardar cambios\$" | head -1)
  if [ -n "$wid" ]; then
    xdotool windowfocus --sync "$wid" && xdotool key alt+n
  else
    fail "the README's host shows no window"
  fi
  timeout 30 tail --pid="$host_pid" -f /dev/null || { fail "the host did not end"; kill "$host_pid"; }
  wait "$host_pid"
  [ "$(cat "$work/out")" = "answered=1 button=2" ] ||
    fail "the README's host after Alt+N: '$(cat "$work/out")' $(head -3 "$work/err")"
  grep -q "\.bmp" "$work/err" && fail "the module's window misses an icon: $(grep '\.bmp' "$work/err" | head -1)"
fi
[ "$failed" = 0 ] && echo "consumer: pass"
exit "$failed"
