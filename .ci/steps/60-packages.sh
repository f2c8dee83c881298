#!/usr/bin/env bash
# The Debian packages of the Release build (zortana, libzorrt1, libzortana-dev):
# installed on this machine, `zortana --version` and two module hosts run from /usr (one
# built with find_package, one loading M-ZOR.so by its bare name as documented), then
# removed again, whatever happened. Needs root (CI runs as root) and dpkg.
set -euo pipefail
cd "$(dirname "$0")/../.."
source=$PWD
build=build-release
for tool in dpkg apt-get cpack; do
  command -v "$tool" >/dev/null || { echo "60-packages: $tool is missing" >&2; exit 1; }
done
[ "$(id -u)" -eq 0 ] || { echo "60-packages: installs packages, so it runs as root" >&2; exit 1; }
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORTANA_WERROR=ON \
  -DCMAKE_INSTALL_PREFIX=/usr -DZORTANA_BENCH=OFF >/dev/null
cmake --build "$build"
work=$(mktemp -d)
packages=(zortana libzorrt1 libzortana-dev)
cleanup() {
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "${packages[@]}" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
(cd "$build" && cpack -G DEB -B "$work/debs" >/dev/null)
debs=("$work"/debs/*.deb)
[ "${#debs[@]}" -eq 3 ] || { echo "60-packages: ${#debs[@]} packages made, want 3" >&2; exit 1; }
for deb in "${debs[@]}"; do echo "== $(basename "$deb")"; dpkg-deb -f "$deb" Package Depends; done
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${debs[@]}" >/dev/null

version=$(/usr/bin/zortana --version)
[ "$version" = "zortana $(sed -n 's/^project(zortana VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)" ] ||
  { echo "60-packages: /usr/bin/zortana --version says '$version'" >&2; exit 1; }
echo "$version"
# A host built with find_package against /usr, and one that loads M-ZOR.so by name.
cmake -S tests/consumer/cmake -B "$work/host" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/host" >/dev/null
"$work/host/consumer-host" click:2 2
# shellcheck disable=SC2046
c++ -std=c++20 -O2 '-DMZOR_PATH="M-ZOR.so"' -o "$work/by-name" "$source/tests/consumer/ConsumerHost.cpp" \
  $(pkg-config --cflags --libs zortana)
"$work/by-name" click:3 3
