# Helpers shared by every module's CMakeLists.

function(crashline_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter
                                           -Wno-missing-field-initializers)
  if(CRASHLINE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The build is strict: a source list naming a file that is not there, a library with no sources,
# or a dependency on one of our targets that does not exist stops the configure step, so a typo
# or a library that failed to configure is never silently left out.
function(crashline_require_sources target)
  if(NOT ARGN)
    message(FATAL_ERROR "${target}: no sources")
  endif()
  foreach(s ${ARGN})
    if(IS_ABSOLUTE ${s})
      set(path ${s})
    else()
      set(path ${CMAKE_CURRENT_SOURCE_DIR}/${s})
    endif()
    if(NOT EXISTS ${path})
      message(FATAL_ERROR "${target}: missing source ${path}")
    endif()
  endforeach()
endfunction()

# Our own targets (engine_*, game_*, tool_*, crashline_*) must be defined before they are named.
function(crashline_require_targets target)
  foreach(d ${ARGN})
    if(d MATCHES "^(engine|game|tool|crashline)_" AND NOT TARGET ${d})
      message(FATAL_ERROR "${target}: depends on ${d}, which is not a target (yet)")
    endif()
  endforeach()
endfunction()

# crashline_library(<target> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# A module library; the repository root is the include root ("engine/core/GameObject.h").
function(crashline_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  crashline_require_sources(${target} ${ARG_SOURCES})
  crashline_require_targets(${target} ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
  add_library(${target} ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  # Sanitized libraries in a clang build leave the sanitizer runtime to the program (fuzz preset).
  if(NOT CRASHLINE_FUZZ)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
  # A library's calls to its own functions are bound when it is linked, not looked up across
  # every loaded library at each start (the lookups were a third of a short headless run).
  # Data (type info, registries, singletons) stays shared between the libraries.
  target_link_options(${target} PRIVATE -Wl,-Bsymbolic-functions -Wl,-O1)
  crashline_warnings(${target})
  # The engine and game libraries ship with the program, beside each other: a library finds the
  # others in its own folder. The authoring tools' libraries stay in the build tree.
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
  if(target MATCHES "^(engine|game)_")
    install(TARGETS ${target} LIBRARY DESTINATION ${CRASHLINE_INSTALL_LIBDIR})
  endif()
endfunction()

# crashline_test(<target> SOURCES ... DEPS ...)
# One GoogleTest binary; every test in it is registered with ctest.
function(crashline_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  crashline_require_sources(${target} ${ARG_SOURCES})
  crashline_require_targets(${target} ${ARG_DEPS})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} crashline_test_support GTest::gtest GTest::gmock
                                          GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE ${CRASHLINE_SOURCE_DIR_DEFINE})
  crashline_warnings(${target})
  include(GoogleTest)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600
                       WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
endfunction()

# crashline_bench(<target> SOURCES ... DEPS ...)
function(crashline_bench target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  crashline_require_sources(${target} ${ARG_SOURCES})
  crashline_require_targets(${target} ${ARG_DEPS})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  crashline_warnings(${target})
endfunction()
