# The browser build's dependencies: the targets of cmake/Dependencies.cmake, made from the WebAssembly
# libraries that scripts/web/build-libs.sh builds from Debian's source packages, Emscripten's own OpenAL and
# WebGL 2, and Debian's header-only libraries. Stand-in headers for what Emscripten 3.1.6 lacks are in
# cmake/web/include.
set(HERD_WEB_DEPS "" CACHE PATH "The WebAssembly libraries' prefix (scripts/web/build.sh passes the one of scripts/web/deps-dir.sh)")
if(NOT EXISTS "${HERD_WEB_DEPS}/.built-sdl2" OR NOT EXISTS "${HERD_WEB_DEPS}/.built-fribidi")
  message(FATAL_ERROR "No WebAssembly libraries in ${HERD_WEB_DEPS}: run scripts/web/build.sh (./play-web does)")
endif()

# Debian's header-only libraries, reached through links of their own: all of /usr/include would bring the
# host's C library in.
set(host_headers "${CMAKE_BINARY_DIR}/host-headers")
foreach(dir nlohmann glm CLI)
  if(NOT EXISTS "${host_headers}/${dir}")
    file(MAKE_DIRECTORY "${host_headers}")
    file(CREATE_LINK "/usr/include/${dir}" "${host_headers}/${dir}" SYMBOLIC)
  endif()
endforeach()

function(herd_web_target name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS;LINK_OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE ${ARG_INCLUDES})
  target_link_libraries(${name} INTERFACE ${ARG_LIBS})
  target_link_options(${name} INTERFACE ${ARG_LINK_OPTIONS})
endfunction()

herd_web_target(PkgConfig::SDL2 INCLUDES "${HERD_WEB_DEPS}/include/SDL2" LIBS "${HERD_WEB_DEPS}/lib/libSDL2.a")
herd_web_target(PkgConfig::EPOXY INCLUDES "${CMAKE_SOURCE_DIR}/cmake/web/include" LINK_OPTIONS -sMAX_WEBGL_VERSION=2
                -sMIN_WEBGL_VERSION=2)
herd_web_target(PkgConfig::BULLET INCLUDES "${HERD_WEB_DEPS}/include/bullet"
                LIBS "${HERD_WEB_DEPS}/lib/libBulletDynamics.a" "${HERD_WEB_DEPS}/lib/libBulletCollision.a"
                     "${HERD_WEB_DEPS}/lib/libLinearMath.a")
herd_web_target(PkgConfig::OPENAL INCLUDES "${CMAKE_SOURCE_DIR}/cmake/web/include" LINK_OPTIONS -lopenal)
herd_web_target(PkgConfig::STB INCLUDES /usr/include/stb LIBS "${HERD_WEB_DEPS}/lib/libstb.a")
herd_web_target(PkgConfig::VORBISFILE INCLUDES "${HERD_WEB_DEPS}/include"
                LIBS "${HERD_WEB_DEPS}/lib/libvorbisfile.a" "${HERD_WEB_DEPS}/lib/libvorbis.a" "${HERD_WEB_DEPS}/lib/libogg.a")
herd_web_target(PkgConfig::IMGUI INCLUDES "${HERD_WEB_DEPS}/include/imgui" LIBS "${HERD_WEB_DEPS}/lib/libimgui.a")
herd_web_target(PkgConfig::FREETYPE INCLUDES "${HERD_WEB_DEPS}/include/freetype2" LIBS "${HERD_WEB_DEPS}/lib/libfreetype.a")
herd_web_target(PkgConfig::HARFBUZZ INCLUDES "${HERD_WEB_DEPS}/include/harfbuzz" LIBS "${HERD_WEB_DEPS}/lib/libharfbuzz.a")
herd_web_target(PkgConfig::FRIBIDI INCLUDES "${HERD_WEB_DEPS}/include/fribidi" LIBS "${HERD_WEB_DEPS}/lib/libfribidi.a")
herd_web_target(PkgConfig::CLI11 INCLUDES "${host_headers}")
herd_web_target(nlohmann_json::nlohmann_json INCLUDES "${host_headers}")
herd_web_target(glm::glm INCLUDES "${host_headers}")
herd_web_target(Threads::Threads)

# Coroutines, from_chars on floats: the stand-ins come before the C++ library's own headers.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/cmake/web/include")
# The engine's JSON errors are exceptions. Clang 14 warns of its own move to std::coroutine_traits.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

set(HERD_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
