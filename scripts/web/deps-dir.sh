#!/usr/bin/env bash
# Prints the folder that holds the web build's WebAssembly libraries: HERD_WEB_DEPS_CACHE (default
# ~/.cache/herdhop/web-deps, or under XDG_CACHE_HOME) / a key made of the versions of Emscripten and of the
# Debian packages they are built from. Every clone on the machine shares it, and a package upgrade starts a new one.
set -euo pipefail
cache=${HERD_WEB_DEPS_CACHE:-"${XDG_CACHE_HOME:-$HOME/.cache}/herdhop/web-deps"}
versions=$(dpkg-query -W -f='${Package}=${Version}\n' emscripten libsdl2-dev libbullet-dev libimgui-dev libstb-dev \
  libogg-dev libvorbis-dev libfreetype-dev libharfbuzz-dev libfribidi-dev 2>/dev/null |
  sort)
key=$(printf '%s\n' "$versions" | sha256sum | cut -c1-16)
echo "$cache/$key"
