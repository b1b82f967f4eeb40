# Run by cpack once the files are staged, before the package is made: refuses a tree that is not a shipping
# build, and links the game's font to the system's copy (the package depends on fonts-dejavu-core).
if(CPACK_HERD_NOT_SHIPPING)
  message(FATAL_ERROR "This build tree is not packaged: ${CPACK_HERD_NOT_SHIPPING}. Package a shipping build: "
                      "scripts/package-deb.sh, or cmake -S . -B build/package -DCMAKE_BUILD_TYPE=Release, "
                      "then cmake --build build/package and cpack -G DEB there.")
endif()
set(fonts "${CPACK_PACKAGING_INSTALL_PREFIX}/share/herdhop/fonts")
set(staged_font "${CPACK_TEMPORARY_DIRECTORY}${fonts}/DejaVuSans.ttf")
if(NOT EXISTS "${staged_font}")
  message(FATAL_ERROR "the staged game has no font at ${staged_font}")
endif()
# Relative, as Debian links within /usr are.
file(RELATIVE_PATH font_link "${fonts}" "${CPACK_HERD_FONT_SOURCE}")
file(REMOVE "${staged_font}")
file(CREATE_LINK "${font_link}" "${staged_font}" SYMBOLIC)
