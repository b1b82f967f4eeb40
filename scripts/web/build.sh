#!/usr/bin/env bash
# Builds the browser version into build/web/site: installs what is missing, builds the WebAssembly libraries
# (once), the sound generator for this machine (it runs at build time) and the game for the web.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
"$here/scripts/install-deps.sh" "$here/deps/debian-packages.txt" "$here/deps/debian-web-packages.txt"
# Emscripten's JS tools look for their node modules (acorn) among Debian's.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
deps=$("$here/scripts/web/deps-dir.sh")
"$here/scripts/web/build-libs.sh" "$deps"

host="$here/build/web-host"
if [ ! -f "$host/build.ninja" ]; then
  cmake -S "$here" -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHERD_BUILD_TESTS=OFF -DHERD_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$host" --target herd_soundgen

web="$here/build/web"
# A tree configured against another copy of the libraries (older packages, another cache) is configured again.
if [ -f "$web/CMakeCache.txt" ] && ! grep -qxF "HERD_WEB_DEPS:PATH=$deps/prefix" "$web/CMakeCache.txt"; then
  rm -f "$web/build.ninja" "$web/CMakeCache.txt"
fi
if [ ! -f "$web/build.ninja" ]; then
  emcmake cmake -S "$here" -B "$web" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHERD_BUILD_TESTS=OFF \
    -DHERD_BUILD_BENCH=OFF -DHERD_DEVELOPMENT_BUILD=OFF -DHERD_SOUNDGEN_EXECUTABLE="$host/tools/herd_soundgen" -DHERD_WEB_DEPS="$deps/prefix" \
    -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_EXE_LINKER_FLAGS_RELEASE="-O2" >/dev/null
fi
cmake --build "$web" --target herdhop_site
