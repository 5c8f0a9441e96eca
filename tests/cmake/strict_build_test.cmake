# The build is strict: configures small projects on cmake/Crashline.cmake and expects the broken
# ones (a missing source, a library with no sources, a dependency that is no target) to fail the
# configure step with a message naming the fault, and a sound one to pass.
#   cmake -DCRASHLINE_ROOT=<repo> -DWORK=<scratch dir> -DGENERATOR=<generator> -P strict_build_test.cmake

cmake_minimum_required(VERSION 3.25)

set(sound "crashline_library(engine_a SOURCES a.cpp)\ncrashline_library(engine_b SOURCES b.cpp DEPS engine_a)\n")
set(cases
    "sound|${sound}|"
    "missing source|crashline_library(engine_a SOURCES a.cpp gone.cpp)|engine_a: missing source .*/gone.cpp"
    "no sources|crashline_library(engine_a)|engine_a: no sources"
    "missing dependency|crashline_library(engine_b SOURCES b.cpp DEPS engine_a)|engine_b: depends on engine_a"
    "test with a missing source|crashline_test(test_a SOURCES gone_test.cpp)|test_a: missing source"
    "test with a missing dependency|crashline_test(test_a SOURCES a.cpp DEPS game_x)|test_a: depends on game_x"
    "benchmark with a missing source|crashline_bench(bench_a SOURCES gone_bench.cpp)|bench_a: missing source")

set(failures 0)
set(index 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 body)
  list(LENGTH parts count)
  set(expected "")
  if(count GREATER 2)
    list(GET parts 2 expected)
  endif()
  math(EXPR index "${index} + 1")
  set(src ${WORK}/case${index})
  file(REMOVE_RECURSE ${src})
  file(MAKE_DIRECTORY ${src})
  file(WRITE ${src}/a.cpp "int A() { return 1; }\n")
  file(WRITE ${src}/b.cpp "int B() { return 2; }\n")
  # Only the sound project gets as far as compiling anything, so only it needs a compiler.
  if(expected STREQUAL "")
    set(languages CXX)
  else()
    set(languages NONE)
  endif()
  file(WRITE ${src}/CMakeLists.txt
       "cmake_minimum_required(VERSION 3.25)\nproject(StrictBuild LANGUAGES ${languages})\n"
       "include(${CRASHLINE_ROOT}/cmake/Crashline.cmake)\n${body}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -G ${GENERATOR} -S ${src} -B ${src}/build
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \n]+" " " err "${err}")  # CMake wraps long messages
  if(expected STREQUAL "")
    if(NOT result EQUAL 0)
      message(SEND_ERROR "${name}: the configure step failed:\n${err}")
      math(EXPR failures "${failures} + 1")
    else()
      message(STATUS "${name}: ok")
    endif()
  elseif(result EQUAL 0)
    message(SEND_ERROR "${name}: the configure step passed; it must fail")
    math(EXPR failures "${failures} + 1")
  elseif(NOT err MATCHES "${expected}")
    message(SEND_ERROR "${name}: failed, but without \"${expected}\":\n${err}")
    math(EXPR failures "${failures} + 1")
  else()
    message(STATUS "${name}: ok")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} case(s) of the strict build went wrong")
endif()
