# Helpers shared by every folder's CMakeLists.txt.

# FLTK 1.3, found one way for every program that uses it. Debian's FLTK package
# files name /usr/bin/fluid (a separate package), so find_package(FLTK) is avoided.
if(NOT TARGET numidor_fltk)
  find_library(NUMIDOR_FLTK_LIBRARY NAMES fltk REQUIRED)
  find_path(NUMIDOR_FLTK_INCLUDE_DIR FL/Fl.H REQUIRED)
  find_package(X11 REQUIRED)
  add_library(numidor_fltk INTERFACE)
  target_link_libraries(numidor_fltk INTERFACE ${NUMIDOR_FLTK_LIBRARY} X11::X11)
  target_include_directories(numidor_fltk SYSTEM INTERFACE ${NUMIDOR_FLTK_INCLUDE_DIR})
endif()

# A deliverable program: built straight into the program folder.
function(numidor_program target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${NUMIDOR_DIST})
endfunction()

# Every test executable and what its tests run (programs, promptkit, data):
# a build that only runs the tests builds this target alone, without the
# benchmarks and the tools run by hand.
if(NOT TARGET numidor_tests)
  add_custom_target(numidor_tests)
endif()

# The tests' own code (fixtures, assertions) is built with less optimisation
# than the code under test, which keeps the build type's: it compiles in about
# half the time. The sanitized build checks it unoptimised.
function(numidor_test_code target)
  if(NUMIDOR_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
  else()
    target_compile_options(${target} PRIVATE -O1)
  endif()
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
endfunction()

# GoogleTest and the standard library, parsed once for every test file (with
# the same flags as the tests, so the one header serves them all), in the
# sanitized build, where the tests are built unoptimised and parsing is about
# half of a test file's compile. Only there: with it, g++ 12 inlines
# differently at -O1 and above and reports false out-of-bounds copies in
# std::string concatenations.
if(NUMIDOR_SANITIZE AND NOT TARGET numidor_test_pch)
  add_executable(numidor_test_pch EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/test_pch.cpp)
  numidor_test_code(numidor_test_pch)
  target_precompile_headers(numidor_test_pch PRIVATE
    <gtest/gtest.h> <algorithm> <chrono> <filesystem> <fstream> <functional> <memory> <set>
    <sstream> <string> <thread> <vector>)
endif()

# A GoogleTest executable registered with CTest.
#   numidor_test(name SOURCES a.cpp b.cpp LIBS lib1 lib2 [LABELS gui] [ENV VAR=value ...]
#                [TIMEOUT seconds] [COST n])
# COST orders a run that has no timings yet (a fresh build): the costliest start first.
function(numidor_test name)
  cmake_parse_arguments(T "" "TIMEOUT;COST" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  add_dependencies(numidor_tests ${name})
  numidor_test_code(${name})
  if(TARGET numidor_test_pch)
    target_precompile_headers(${name} REUSE_FROM numidor_test_pch)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS})
  target_compile_definitions(${name} PRIVATE
    NUMIDOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    NUMIDOR_DIST_DIR="${NUMIDOR_DIST}"
    NUMIDOR_TEST_OUTPUT="${CMAKE_BINARY_DIR}/test-output")
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  set(props TIMEOUT ${T_TIMEOUT})
  if(T_LABELS)
    list(APPEND props LABELS "${T_LABELS}")
  endif()
  if("gui" IN_LIST T_LABELS AND NOT T_COST)
    set(T_COST 1000)
  endif()
  if(T_COST)
    list(APPEND props COST ${T_COST})
  endif()
  # Window tests run one at a time, each on an X server of its own, so no
  # window covers another, takes its clicks or leaves state behind. Tests
  # without windows run beside them, as a window test mostly waits for its
  # screen; the window tests start first (their cost above), so their chain
  # does not end the run alone.
  if("gui" IN_LIST T_LABELS)
    list(APPEND props RESOURCE_LOCK numidor_window_tests)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/cmake/own_x_server.sh)
  endif()
  if(T_ENV)
    list(APPEND props ENVIRONMENT "${T_ENV}")
  endif()
  # Leaks of the window libraries that are not ours are not reported (see the file).
  if(NUMIDOR_SANITIZE)
    list(APPEND props ENVIRONMENT_MODIFICATION
         "LSAN_OPTIONS=set:suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan.supp:print_suppressions=0")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${props})
endfunction()

# A Google Benchmark executable (run by hand: build/bench/<name>).
function(numidor_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark Threads::Threads)
endfunction()

# Adds every sub-folder that has a CMakeLists.txt, "common" first, the rest in name order.
function(numidor_add_children)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  if("common" IN_LIST children)
    list(REMOVE_ITEM children common)
    list(PREPEND children common)
  endif()
  foreach(child ${children})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
