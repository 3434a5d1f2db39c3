# Shared build settings: warnings as errors on our own code, sanitizers on request.

set(GLOAM_WARNINGS -Wall -Wextra -Werror)

# Release builds (./play, ./test, the benchmarks) optimise at -O2, as the benchmark figures were
# measured, and carry no debug information, which makes every compile a third slower; a Debug
# build is the one to debug.
string(REPLACE "-O3" "-O2" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")
string(REPLACE "-O3" "-O2" CMAKE_C_FLAGS_RELEASE "${CMAKE_C_FLAGS_RELEASE}")

if(GLOAM_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # Line tables are all a sanitizer report needs for a symbolised stack, and full debug
  # information makes the sanitizer build's compiles and links far slower.
  string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_CXX_FLAGS_DEBUG "${CMAKE_CXX_FLAGS_DEBUG}")
  string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_C_FLAGS_DEBUG "${CMAKE_C_FLAGS_DEBUG}")
endif()

# lld links the many test programs in a fraction of the system linker's time.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld GLOAM_HAVE_LLD)
if(GLOAM_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
else()
  message(STATUS "lld not found (tools/setup installs it); linking with the default linker")
endif()

# Precompiled headers: the standard library, glm and GoogleTest make up most of what every file
# parses. Two shared sets, compiled once each: one for the libraries and programs, one with
# GoogleTest for everything that links it; a target reuses the set whose flags it shares.
set(GLOAM_PCH_HEADERS <algorithm> <array> <cmath> <cstddef> <cstdint> <filesystem> <functional>
  <memory> <optional> <string> <string_view> <unordered_map> <utility> <vector>
  <glm/glm.hpp> <glm/gtc/quaternion.hpp>)

# ccache caches compiles that use a precompiled header only when it may ignore its time stamps.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache$")
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# Made once, after the dependencies are found (GoogleTest's set needs its target).
function(gloam_precompiled_headers)
  # A target builds its precompiled header only alongside a source of its own.
  set(empty ${PROJECT_BINARY_DIR}/gloam_pch.cpp)
  file(CONFIGURE OUTPUT ${empty} CONTENT "")
  add_library(gloam_pch OBJECT ${empty})
  target_compile_options(gloam_pch PRIVATE ${GLOAM_WARNINGS})
  target_link_libraries(gloam_pch PRIVATE glm::glm)
  target_precompile_headers(gloam_pch PRIVATE ${GLOAM_PCH_HEADERS})
  add_library(gloam_pch_gtest OBJECT ${empty})
  target_compile_options(gloam_pch_gtest PRIVATE ${GLOAM_WARNINGS})
  target_link_libraries(gloam_pch_gtest PRIVATE glm::glm GTest::gtest)
  target_precompile_headers(gloam_pch_gtest PRIVATE ${GLOAM_PCH_HEADERS} <gtest/gtest.h>)
endfunction()

# gloam_use_pch(TARGET): the shared set that matches the target's flags.
function(gloam_use_pch target)
  get_target_property(libs ${target} LINK_LIBRARIES)
  if(libs MATCHES "GTest::")
    target_precompile_headers(${target} REUSE_FROM gloam_pch_gtest)
  else()
    target_precompile_headers(${target} REUSE_FROM gloam_pch)
  endif()
endfunction()

# gloam_library(NAME SOURCES... [DEPS targets...])
# Engine libraries are object libraries: component types register themselves from static
# initialisers, and objects linked straight into an executable are never dropped the way unused
# archive members are. An executable links the closure of the engine libraries it names
# (gloam_link_whole), each exactly once.
function(gloam_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} OBJECT ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${GLOAM_WARNINGS})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  set(own "")
  foreach(dep ${ARG_DEPS})
    target_link_libraries(${name} PUBLIC ${dep})
    if(dep MATCHES "^gloam_")
      list(APPEND own ${dep})
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY GLOAM_DEPS_${name} ${own})
  gloam_use_pch(${name})
endfunction()

# Every engine library that `libs` need, themselves included.
function(gloam_closure out)
  set(result "")
  set(todo ${ARGN})
  while(todo)
    list(POP_FRONT todo lib)
    if(NOT lib IN_LIST result)
      list(APPEND result ${lib})
      get_property(deps GLOBAL PROPERTY GLOAM_DEPS_${lib})
      list(APPEND todo ${deps})
    endif()
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(gloam_link_whole target)
  gloam_closure(libs ${ARGN})
  target_link_libraries(${target} PRIVATE ${libs})
endfunction()

# gloam_test(NAME SOURCES... [DEPS libs...]): one test executable per subsystem; every
# GoogleTest case becomes its own ctest test so ctest -j spreads them over the cores.
function(gloam_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${GLOAM_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  gloam_link_whole(${name} gloam_log ${ARG_DEPS})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock gloam_test_main)
  gloam_use_pch(${name})
  # The test environment (dummy audio, offscreen software GL, the source folder) is set by
  # the shared test main, so it holds however the tests are started.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# Every engine and game library that is built (see GLOAM_SUBSYSTEMS), for the programs that load
# the game's own scenes: they must know every component type those scenes name.
function(gloam_all_libraries out)
  set(libs)
  foreach(lib gloam_scene gloam_store gloam_content gloam_physics gloam_nav gloam_anim gloam_audio gloam_ui
              gloam_input gloam_render gloam_appservices gloam_storeupkeep gloam_window gloam_packages gloam_frontend gloam_level
              gloam_inventory gloam_antagonists gloam_squad gloam_world gloam_ads)
    if(TARGET ${lib})
      list(APPEND libs ${lib})
    endif()
  endforeach()
  set(${out} ${libs} PARENT_SCOPE)
endfunction()
