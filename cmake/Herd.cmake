# Project-wide compile settings and the helpers every folder uses to declare its targets.

set(HERD_WARNINGS -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)

if(HERD_FUZZ)
  # The fuzz build (clang only): every library carries libFuzzer's coverage and AddressSanitizer; the fuzz
  # programs add libFuzzer's main (fuzz/). UndefinedBehaviorSanitizer is added file by file in herd_library:
  # clang 14 cannot emit a coroutine compiled with both coverage and UBSan ("Cannot represent a difference
  # across sections"), so files with coroutine bodies go without it.
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "HERD_FUZZ needs clang (e.g. CXX=clang++-14), not ${CMAKE_CXX_COMPILER_ID}")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  set(CMAKE_CXX_FLAGS_DEBUG "-g -O1")
elseif(HERD_SANITIZE)
  # Coroutine chains need sibling-call optimisation under ASan, or long await chains overflow the stack.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -foptimize-sibling-calls)
  add_link_options(-fsanitize=address,undefined)
  set(CMAKE_CXX_FLAGS_DEBUG "-g -O1")
endif()

# In the fuzz build: UBSan on each of `sources` that has no coroutine body (see above).
function(herd_fuzz_undefined_sanitizer)
  if(NOT HERD_FUZZ)
    return()
  endif()
  foreach(source IN LISTS ARGN)
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    if(NOT path MATCHES "\\.cpp$")
      continue()
    endif()
    file(READ "${path}" text)
    if(NOT text MATCHES "co_await|co_return|co_yield")
      set_property(SOURCE "${source}" APPEND PROPERTY COMPILE_OPTIONS -fsanitize=undefined)
    endif()
  endforeach()
endfunction()

# herd_library(NAME SOURCES a.cpp b.cpp DEPS lib1 lib2)
function(herd_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  herd_fuzz_undefined_sanitizer(${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${HERD_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# herd_test(NAME SOURCES a_test.cpp DEPS lib1) — one GoogleTest binary, its tests discovered by CTest.
function(herd_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${HERD_WARNINGS})
  target_compile_definitions(${name} PRIVATE HERD_TEST_ASSETS_DIR="${HERD_ASSETS_DIR}"
                                             HERD_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  add_dependencies(${name} herd_assets)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
  # The environment is set by a CTest include that runs after discovery: gtest_discover_tests splits a list
  # value such as "A=1;B=2" into separate properties, which leaves every test with no environment at all.
  set(env_script "${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake")
  file(WRITE "${env_script}"
       "set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT "
       "\"SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null;HERDHOP_ASSETS=${HERD_ASSETS_DIR}\")\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${env_script}")
endfunction()

# herd_bench(NAME SOURCES a_bench.cpp DEPS lib1) — a Google Benchmark program (not run by CTest).
function(herd_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${HERD_WARNINGS})
  target_compile_definitions(${name} PRIVATE HERD_TEST_ASSETS_DIR="${HERD_ASSETS_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  add_dependencies(${name} herd_assets)
endfunction()
