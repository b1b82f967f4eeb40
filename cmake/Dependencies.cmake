# Every dependency is a Debian package (deps/debian-packages.txt).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(CLI11 REQUIRED IMPORTED_TARGET CLI11)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(glm REQUIRED)

if(HERD_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(HERD_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

set(HERD_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
