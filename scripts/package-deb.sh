#!/usr/bin/env bash
# Builds the Debian package: a shipping build (Release, no developer tools) in BUILD_DIR (default build/package),
# compiled with Debian's hardening flags (dpkg-buildflags), the game in /usr/games as Debian's games are, then
# `cpack -G DEB` there. Prints the package's path.
# Usage: scripts/package-deb.sh [BUILD_DIR] [JOBS]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$here/build/package}
mkdir -p "$build"
build=$(cd "$build" && pwd)
jobs=${2:-$(nproc)}
# Debian's hardening (stack protector, fortified functions, read-only relocations) without its -g and path
# mapping, which the package strips away anyway and which would keep the compiler cache from serving the build.
flags() { dpkg-buildflags --get "$1" | sed -E 's/(^| )-g( |$)/ /; s/-ffile-prefix-map=[^ ]+//'; }
export CFLAGS="$(flags CFLAGS) $(flags CPPFLAGS)"
export CXXFLAGS="$(flags CXXFLAGS) $(flags CPPFLAGS)"
export LDFLAGS="$(flags LDFLAGS) -Wl,-z,now"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHERD_DEVELOPMENT_BUILD=OFF -DHERD_SANITIZE=OFF \
    -DHERD_BUILD_TESTS=OFF -DHERD_BUILD_BENCH=OFF -DCMAKE_INSTALL_BINDIR=games >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null
cd "$build"
rm -f herdhop_*.deb
cpack -G DEB >cpack.log 2>&1 || { cat cpack.log >&2; exit 1; }
ls "$build"/herdhop_*.deb
