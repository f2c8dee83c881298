#!/usr/bin/env bash
# The Debian packages as a distribution builds them: dpkg-buildpackage -us -uc -b in a copy
# of this tree, lintian on the result (any error or warning fails the step), then hosts
# built against the installed packages: first libzortana-dev alone (with the libzorrt1 it
# depends on), whose README hosts (C++ and C) must open the real Qt dialog under an Xvfb
# of its own, then zortana as well. Removes the packages again, whatever happened. Needs root (CI
# runs as root), dpkg-buildpackage, debhelper and lintian.
set -euo pipefail
cd "$(dirname "$0")/../.."
source=$PWD
source "$source/tests/support/private_x.sh"
for tool in dpkg-buildpackage dh lintian apt-get pkg-config cmake c++ cc Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "60-packages: $tool is missing" >&2; exit 1; }
done
[ "$(id -u)" -eq 0 ] || { echo "60-packages: installs packages, so it runs as root" >&2; exit 1; }

work=$(mktemp -d)
packages=(zortana libzorrt1 libzortana-dev)
cleanup() {
  stop_private_x
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "${packages[@]}" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "60-packages: $*" >&2; exit 1; }

# dpkg-buildpackage writes beside the tree it builds: a copy, without build folders.
mkdir "$work/src"
tar --exclude='./build*' --exclude='./obj-*' --exclude=./.git -cf - . | tar -xf - -C "$work/src"
(cd "$work/src" && dpkg-buildpackage -us -uc -b >"$work/build.log" 2>&1) ||
  { tail -40 "$work/build.log"; fail "dpkg-buildpackage failed"; }
for deb in "$work"/*.deb; do echo "== $(basename "$deb")"; dpkg-deb -f "$deb" Package Depends; done
for package in "${packages[@]}" zortana-dbgsym libzorrt1-dbgsym; do
  compgen -G "$work/${package}_*.deb" >/dev/null || fail "no $package package made"
done
# The window plugins travel with the library that loads them.
library_files=$(dpkg-deb -c "$work"/libzorrt1_*.deb)
for plugin in M-ZOR.so libzortana-qt.so libzortana-tty.so; do
  grep -q "/zortana/$plugin\$" <<<"$library_files" || fail "libzorrt1 does not carry zortana/$plugin"
done
changes=("$work"/*.changes)
lintian --info --pedantic "${changes[0]}" | tee "$work/lintian.log"
if grep -q '^[EW]: ' "$work/lintian.log"; then fail "lintian reports errors or warnings"; fi

# One version everywhere: the project, the packages, zortana.pc, the program.
version=$(sed -n 's/^project(zortana VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
deb_version=$(dpkg-deb -f "$work"/libzorrt1_*.deb Version)
[ "${deb_version%-*}" = "$version" ] || fail "packages are $deb_version, the project $version"

install_debs() {
  local debs=()
  for package in "$@"; do debs+=("$work/${package}_${deb_version}_"*.deb); done
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${debs[@]}" \
    >/dev/null
}
install_debs libzortana-dev libzorrt1
[ -e /usr/bin/zortana ] && fail "zortana installed along with libzortana-dev"
[ "$(pkg-config --modversion zortana)" = "$version" ] || fail "zortana.pc says $(pkg-config --modversion zortana)"
module=$(pkg-config --variable=module zortana)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
[ "$module" = "/usr/lib/$multiarch/zortana/M-ZOR.so" ] && [ -e "$module" ] ||
  fail "pkg-config's module is '$module'"
flags=$(pkg-config --cflags --libs zortana)
case "$flags" in *..*) fail "pkg-config prints '$flags'" ;; esac
[ -e "/usr/share/doc/libzortana-dev/examples/minimal-host/MinimalHost.cpp" ] ||
  fail "the examples are not under /usr/share/doc/libzortana-dev"

# A host built with find_package, one with pkg-config, each answering scripted events.
cmake -S tests/consumer/cmake -B "$work/by-cmake" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/by-cmake" >/dev/null
"$work/by-cmake/consumer-host" click:2 2
mkdir "$work/by-pkgconfig"
make -s -C "$work/by-pkgconfig" -f "$source/tests/consumer/pkgconfig/Makefile" \
  SOURCE="$source/tests/consumer/ConsumerHost.cpp"
"$work/by-pkgconfig/consumer-host" click:3 3

# The README's host, built from the installed examples exactly as the README says, opens
# the real Qt dialog and takes BT2's answer from a key press (Alt+N, "No").
example=/usr/share/doc/libzortana-dev/examples/minimal-host
cmake -S "$example" -B "$work/minimal" >/dev/null
cmake --build "$work/minimal" >/dev/null
# shellcheck disable=SC2046
c++ -std=c++17 "$example/MinimalHost.cpp" -o "$work/minimal-pc" $(pkg-config --cflags --libs zortana) \
  -DZORTANA_MODULE="\"$(pkg-config --variable=module zortana)\""
for host in "$work/minimal/minimal-host" "$work/minimal-pc"; do
  out=$(timeout 30 "$host" click:2)
  [ "$out" = "answered=1 button=2" ] || fail "$host click:2 printed '$out'"
done
# The README's C host, built from the installed examples with cc and pkg-config and with
# CMake, exactly as the README says.
c_example=/usr/share/doc/libzortana-dev/examples/c-host
cmake -S "$c_example" -B "$work/c-host" >/dev/null
cmake --build "$work/c-host" >/dev/null
# shellcheck disable=SC2046
cc "$c_example/host.c" -o "$work/c-host-pc" $(pkg-config --cflags --libs zortana)

start_private_x "$work" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
# Opens the host's real Qt dialog, presses the key there, and checks what the host printed.
answer_window() {  # host key printed
  env -u WAYLAND_DISPLAY -u ZORTANA_BACKEND ZORTANA_DEBUG=1 QT_QPA_PLATFORM=xcb \
    DBUS_SESSION_BUS_ADDRESS=disabled: \
    setsid "$1" </dev/null >"$work/out" 2>"$work/err" &
  local host_pid=$! wid
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name "^Guardar cambios\$" | head -1) ||
    true
  [ -n "$wid" ] ||
    { kill "$host_pid"; fail "$1 shows no window on $DISPLAY: $(head -3 "$work/err")"; }
  xdotool windowfocus --sync "$wid" && xdotool key "$2"
  timeout 30 tail --pid="$host_pid" -f /dev/null || { kill "$host_pid"; fail "$1 did not end"; }
  wait "$host_pid" || true
  [ "$(cat "$work/out")" = "$3" ] || fail "$1 after $2: '$(cat "$work/out")' $(head -3 "$work/err")"
  if grep -q "\.bmp" "$work/err"; then
    fail "the module's window misses an icon: $(grep '\.bmp' "$work/err" | head -1)"
  fi
}
answer_window "$work/minimal-pc" alt+n "answered=1 button=2"
answer_window "$work/c-host-pc" alt+n "answer=2 (button 2 was pressed)"
answer_window "$work/c-host/c-host" Escape "answer=5 (the dialog was closed without an answer)"
echo "the README's hosts answered the Qt dialog from libzortana-dev alone"

install_debs zortana
[ "$(/usr/bin/zortana --version)" = "zortana $version" ] ||
  fail "/usr/bin/zortana --version says '$(/usr/bin/zortana --version)'"
[ -e /usr/share/man/man1/zortana.1.gz ] || fail "no compressed man page"
echo "zortana $version"
