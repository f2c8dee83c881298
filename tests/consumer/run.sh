#!/usr/bin/env bash
# The installed package as a host developer meets it: cmake --install into a temporary
# prefix, checks of what is there (library exports and SONAME, headers, package files,
# licence, man page, version), then the prefix moved elsewhere and two small hosts built
# against it, one with find_package and one with pkg-config, each answering a scripted
# dialog through M-ZOR.so. With --window, also that the installed and the built program
# find their icons without --image-base, and that the README's host opens the real Qt
# dialog through the installed M-ZOR.so and answers a key press (under an Xvfb of its own).
#   run.sh BUILD_DIR [--window]      exit 0 pass, 1 fail, 77 a needed tool is missing
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd) || exit 1
window=""
[ "${2:-}" = "--window" ] && window=yes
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
for tool in cmake readelf nm c++filt pkg-config make; do need "$tool"; done

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install"; exit 1; }
libdir=$(sed -n 's/^libdir=\${prefix}\///p' "$prefix"/lib*/pkgconfig/zortana.pc "$prefix"/lib/*/pkgconfig/zortana.pc 2>/dev/null | head -1)
[ -n "$libdir" ] || { fail "no zortana.pc with a libdir under $prefix"; exit 1; }

if [ -z "$window" ]; then
  # What a host and a distribution find: one path a line.
  for path in bin/zortana share/man/man1/zortana.1 "$libdir/libzorrt.so" "$libdir/zortana/M-ZOR.so" \
      include/zortana/mzor.h include/zortana/record.h include/zortana/version.h \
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
