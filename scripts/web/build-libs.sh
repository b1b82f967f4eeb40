#!/usr/bin/env bash
# Builds the libraries of the web build for WebAssembly, once, into ROOT (default: the cache folder that
# scripts/web/deps-dir.sh names, outside the clone and keyed by the packages' versions): SDL2, Bullet, Dear
# ImGui, libogg, libvorbis and the text stack (FreeType, HarfBuzz, FriBiDi) from Debian's source packages
# (apt-get source), and stb's writer from Debian's libstb-dev headers. Each library leaves a stamp; a library
# whose stamp is there is not fetched or built again. A stamp is named after how its library is built: a new
# recipe takes a new name, so a cache filled by the old one builds that library again.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
root=${1:-"$("$here/scripts/web/deps-dir.sh")"}
src="$root/src"
work="$root/build"
prefix="$root/prefix"
mkdir -p "$src" "$work" "$prefix/lib" "$prefix/include"
# Clones share the folder: one build at a time fills it, the others wait and find its stamps.
exec 9>"$root/.lock"
flock 9
# Emscripten's JS tools look for their node modules (acorn) among Debian's.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# apt-get source needs a deb-src entry: one is derived from the machine's own Debian entry when none exists.
ensure_deb_src() {
  if grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then return; fi
  local base=/etc/apt/sources.list.d/debian.sources
  local added=/etc/apt/sources.list.d/herdhop-deb-src.sources
  if [ -f "$base" ]; then
    sed -E 's/^Types:.*/Types: deb-src/' "$base" | $sudo tee "$added" >/dev/null
  elif [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $sudo tee /etc/apt/sources.list.d/herdhop-deb-src.list >/dev/null
  else
    echo "build-libs: no Debian apt entry found to derive a deb-src entry from" >&2
    exit 1
  fi
  $sudo apt-get update -qq
}

# fetch PACKAGE: unpacks Debian's source package into $src/PACKAGE (once) and prints the directory.
fetch() {
  local pkg=$1 dir="$src/$1"
  if [ ! -f "$dir/.unpacked" ]; then
    ensure_deb_src
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && apt-get source -qq "$pkg" >/dev/null)
    touch "$dir/.unpacked"
  fi
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

stamp() { echo "$prefix/.built-$1"; }

build_sdl2() {
  [ -f "$(stamp sdl2)" ] && return
  local dir; dir=$(fetch libsdl2)
  echo "build-libs: SDL2 from $(basename "$dir")"
  emcmake cmake -S "$dir" -B "$work/sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF >"$work/sdl2.log" 2>&1
  cmake --build "$work/sdl2" >>"$work/sdl2.log" 2>&1
  cmake --install "$work/sdl2" >>"$work/sdl2.log" 2>&1
  touch "$(stamp sdl2)"
}

build_bullet() {
  [ -f "$(stamp bullet)" ] && return
  local dir; dir=$(fetch bullet)
  echo "build-libs: Bullet from $(basename "$dir")"
  emcmake cmake -S "$dir" -B "$work/bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET3=OFF \
    -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
    -DCMAKE_CXX_FLAGS="-O2" >"$work/bullet.log" 2>&1
  cmake --build "$work/bullet" >>"$work/bullet.log" 2>&1
  cmake --install "$work/bullet" >>"$work/bullet.log" 2>&1
  touch "$(stamp bullet)"
}

# Dear ImGui has no build of its own: its core and the SDL2 + OpenGL ES 3 back ends go into one archive.
build_imgui() {
  [ -f "$(stamp imgui)" ] && return
  local dir; dir=$(fetch imgui)
  echo "build-libs: Dear ImGui from $(basename "$dir")"
  local out="$work/imgui" inc="$prefix/include/imgui"
  rm -rf "$out" "$inc" && mkdir -p "$out" "$inc/backends"
  local objs=()
  for f in imgui imgui_draw imgui_tables imgui_widgets imgui_demo backends/imgui_impl_sdl backends/imgui_impl_opengl3; do
    em++ -O2 -std=c++17 -DIMGUI_IMPL_OPENGL_ES3 -I"$dir" -I"$prefix/include/SDL2" -c "$dir/$f.cpp" \
      -o "$out/$(basename "$f").o"
    objs+=("$out/$(basename "$f").o")
  done
  emar rcs "$prefix/lib/libimgui.a" "${objs[@]}"
  cp "$dir"/*.h "$inc/"
  cp "$dir"/backends/imgui_impl_sdl.h "$dir"/backends/imgui_impl_opengl3.h "$inc/backends/"
  touch "$(stamp imgui)"
}

# The Ogg container and the Vorbis decoder (libvorbisfile reads the game's sounds), compiled straight from
# their sources as ImGui is: their CMake checks of type sizes cannot run a WebAssembly test program.
build_ogg() {
  [ -f "$(stamp ogg)" ] && return
  local dir; dir=$(fetch libogg)
  echo "build-libs: libogg from $(basename "$dir")"
  local out="$work/ogg" inc="$prefix/include/ogg"
  rm -rf "$out" "$inc" && mkdir -p "$out" "$inc"
  cp "$dir"/include/ogg/ogg.h "$dir"/include/ogg/os_types.h "$inc/"
  # What configure would write for a platform with <stdint.h>.
  cat >"$inc/config_types.h" <<'EOF'
#ifndef __CONFIG_TYPES_H__
#define __CONFIG_TYPES_H__
#include <stdint.h>
typedef int16_t ogg_int16_t;
typedef uint16_t ogg_uint16_t;
typedef int32_t ogg_int32_t;
typedef uint32_t ogg_uint32_t;
typedef int64_t ogg_int64_t;
typedef uint64_t ogg_uint64_t;
#endif
EOF
  local objs=()
  for f in bitwise framing; do
    emcc -O2 -I"$prefix/include" -c "$dir/src/$f.c" -o "$out/$f.o"
    objs+=("$out/$f.o")
  done
  rm -f "$prefix/lib/libogg.a"
  emar rcs "$prefix/lib/libogg.a" "${objs[@]}"
  touch "$(stamp ogg)"
}

build_vorbis() {
  [ -f "$(stamp vorbis)" ] && return
  local dir; dir=$(fetch libvorbis)
  echo "build-libs: libvorbis from $(basename "$dir")"
  local out="$work/vorbis" inc="$prefix/include/vorbis"
  rm -rf "$out" "$inc" && mkdir -p "$out" "$inc"
  cp "$dir"/include/vorbis/codec.h "$dir"/include/vorbis/vorbisfile.h "$inc/"
  # The decoder's part of libvorbis (no encoder), then libvorbisfile.
  local objs=()
  for f in mdct smallft block envelope window lsp lpc analysis synthesis psy info floor1 floor0 res0 mapping0 \
           registry codebook sharedbook lookup bitrate; do
    emcc -O2 -I"$prefix/include" -I"$dir/lib" -c "$dir/lib/$f.c" -o "$out/$f.o"
    objs+=("$out/$f.o")
  done
  rm -f "$prefix/lib/libvorbis.a" "$prefix/lib/libvorbisfile.a"
  emar rcs "$prefix/lib/libvorbis.a" "${objs[@]}"
  emcc -O2 -I"$prefix/include" -I"$dir/lib" -c "$dir/lib/vorbisfile.c" -o "$out/vorbisfile.o"
  emar rcs "$prefix/lib/libvorbisfile.a" "$out/vorbisfile.o"
  touch "$(stamp vorbis)"
}

# stb's headers hold their own implementations; Debian's libstb.so is not for WebAssembly. Only the PNG writer
# and the font rasteriser: the sounds are libvorbis's.

# FreeType with its outline drivers only: no compressed or bitmap-font extras (the game reads plain fonts).
build_freetype() {
  [ -f "$(stamp freetype)" ] && return
  local dir; dir=$(fetch freetype)
  echo "build-libs: FreeType from $(basename "$dir")"
  emcmake cmake -S "$dir" -B "$work/freetype" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON >"$work/freetype.log" 2>&1
  cmake --build "$work/freetype" >>"$work/freetype.log" 2>&1
  cmake --install "$work/freetype" >>"$work/freetype.log" 2>&1
  touch "$(stamp freetype)"
}

# HarfBuzz's shaper alone: it reads the fonts' tables itself, so it needs neither FreeType nor GLib nor ICU.
build_harfbuzz() {
  [ -f "$(stamp harfbuzz)" ] && return
  local dir; dir=$(fetch harfbuzz)
  echo "build-libs: HarfBuzz from $(basename "$dir")"
  emcmake cmake -S "$dir" -B "$work/harfbuzz" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DHB_HAVE_FREETYPE=OFF -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF \
    -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF >"$work/harfbuzz.log" 2>&1
  cmake --build "$work/harfbuzz" >>"$work/harfbuzz.log" 2>&1
  cmake --install "$work/harfbuzz" >>"$work/harfbuzz.log" 2>&1
  touch "$(stamp harfbuzz)"
}

# FriBiDi's configure script wants to run what it compiles; its library is a few C files with the Unicode
# tables already generated, so they are compiled as they are, with the one configured header written here.
build_fribidi() {
  [ -f "$(stamp fribidi)" ] && return
  local dir; dir=$(fetch fribidi)
  echo "build-libs: FriBiDi from $(basename "$dir")"
  local out="$work/fribidi" inc="$prefix/include/fribidi"
  local version; version=$(basename "$dir" | sed 's/^fribidi-//')
  rm -rf "$out" "$inc" && mkdir -p "$out" "$inc"
  sed -e "s/@PACKAGE@/fribidi/; s/@PACKAGE_NAME@/GNU FriBidi/; s/@PACKAGE_BUGREPORT@//" \
      -e "s/@FRIBIDI_VERSION@/$version/; s/@FRIBIDI_MAJOR_VERSION@/${version%%.*}/" \
      -e "s/@FRIBIDI_MINOR_VERSION@/$(echo "$version" | cut -d. -f2)/; s/@FRIBIDI_MICRO_VERSION@/$(echo "$version" | cut -d. -f3)/" \
      -e "s/@FRIBIDI_INTERFACE_VERSION@/4/g; s/@SIZEOF_INT@/4/; s/@FRIBIDI_MSVC_BUILD_PLACEHOLDER@//" \
      "$dir/lib/fribidi-config.h.in" >"$out/fribidi-config.h"
  printf '#define HAVE_STRINGIZE 1\n#define HAVE_STDLIB_H 1\n#define HAVE_STRING_H 1\n#define HAVE_MEMORY_H 1\n#define HAVE_STRINGS_H 1\n' >"$out/config.h"
  local objs=()
  for f in "$dir"/lib/*.c; do
    emcc -O2 -DHAVE_CONFIG_H -DFRIBIDI_LIB_STATIC -I"$out" -I"$dir/lib" -c "$f" -o "$out/$(basename "$f" .c).o"
    objs+=("$out/$(basename "$f" .c).o")
  done
  emar rcs "$prefix/lib/libfribidi.a" "${objs[@]}"
  cp "$dir"/lib/fribidi*.h "$out/fribidi-config.h" "$inc/"
  touch "$(stamp fribidi)"
}

# stb's headers hold their own implementations; Debian's libstb.so is not for WebAssembly.
build_stb() {
  [ -f "$(stamp stb-writer-truetype)" ] && return
  echo "build-libs: stb"
  local out="$work/stb"
  mkdir -p "$out"
  cat >"$out/stb.c" <<'EOF'
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
EOF
  emcc -O2 -I/usr/include/stb -c "$out/stb.c" -o "$out/stb.o"
  emar rcs "$prefix/lib/libstb.a" "$out/stb.o"
  touch "$(stamp stb-writer-truetype)"
}

build_sdl2
build_bullet
build_imgui
build_ogg
build_vorbis
build_freetype
build_harfbuzz
build_fribidi
build_stb
