# Helpers shared by every module's CMakeLists.

function(crashline_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter
                                           -Wno-missing-field-initializers)
  if(CRASHLINE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# crashline_library(<target> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# A module library; the repository root is the include root ("engine/core/GameObject.h").
function(crashline_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${target} ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  target_link_options(${target} PRIVATE -Wl,--no-undefined)
  crashline_warnings(${target})
endfunction()

# crashline_test(<target> SOURCES ... DEPS ...)
# One GoogleTest binary; every test in it is registered with ctest.
function(crashline_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} crashline_test_support GTest::gtest GTest::gmock
                                          GTest::gtest_main)
  crashline_warnings(${target})
  include(GoogleTest)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600
                       WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
endfunction()

# crashline_bench(<target> SOURCES ... DEPS ...)
function(crashline_bench target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  crashline_warnings(${target})
endfunction()
