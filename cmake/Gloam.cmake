# Shared build settings: warnings as errors on our own code, sanitizers on request.

set(GLOAM_WARNINGS -Wall -Wextra -Werror)

if(GLOAM_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# gloam_library(NAME SOURCES... [DEPS targets...])
# Engine libraries are static; executables link them whole so that the component types
# that register themselves from static initialisers are never dropped by the linker.
function(gloam_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${GLOAM_WARNINGS})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  foreach(dep ${ARG_DEPS})
    # Our own libraries are always linked whole (CMake refuses one library linked both ways).
    if(dep MATCHES "^gloam_")
      target_link_libraries(${name} PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,${dep}>")
    else()
      target_link_libraries(${name} PUBLIC ${dep})
    endif()
  endforeach()
endfunction()

# Links engine/game libraries so that every object file (and so every registration) is kept.
function(gloam_link_whole target)
  foreach(lib ${ARGN})
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  endforeach()
endfunction()

# gloam_test(NAME SOURCES... [DEPS libs...]): one test executable per subsystem; every
# GoogleTest case becomes its own ctest test so ctest -j spreads them over the cores.
function(gloam_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${GLOAM_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  gloam_link_whole(${name} ${ARG_DEPS})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock gloam_test_main)
  # The test environment (dummy audio, offscreen software GL, the source folder) is set by
  # the shared test main, so it holds however the tests are started.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
