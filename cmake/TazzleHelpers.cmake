# Helpers shared by every CMakeLists.txt of the project.

# Adds every folder below ROOT that holds a CMakeLists.txt, in sorted order.
# Such files never add subfolders themselves. The fuzz folder below tests is
# left out: the fuzzer build adds it on its own.
function(tazzle_add_all_subdirs root)
  file(GLOB_RECURSE lists RELATIVE ${root} CONFIGURE_DEPENDS ${root}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(l IN LISTS lists)
    get_filename_component(dir ${l} DIRECTORY)
    if(dir MATCHES "^fuzz(/|$)")
      continue()
    endif()
    add_subdirectory(${root}/${dir})
  endforeach()
endfunction()

# The display suppressions of the leak checker (tests/support/lsan_display.supp)
# as a C string, for the display test programs that name them themselves
# (tests/support/displayleaks.h): one list for those and for the program runs.
file(READ ${CMAKE_SOURCE_DIR}/tests/support/lsan_display.supp tazzle_display_suppressions)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_SOURCE_DIR}/tests/support/lsan_display.supp)
string(REGEX REPLACE "#[^\n]*\n" "" tazzle_display_suppressions "${tazzle_display_suppressions}")
string(REPLACE "\\" "\\\\" tazzle_display_suppressions "${tazzle_display_suppressions}")
string(REPLACE "\"" "\\\"" tazzle_display_suppressions "${tazzle_display_suppressions}")
string(REPLACE "\n" "\\n\"\n    \"" tazzle_display_suppressions "${tazzle_display_suppressions}")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/support/lsan_display_suppressions.h
     CONTENT "// Made by cmake/TazzleHelpers.cmake from tests/support/lsan_display.supp.\n#pragma once\ninline constexpr char kLsanDisplaySuppressions[] =\n    \"${tazzle_display_suppressions}\";\n")

# The standard library's headers, compiled once for each library of the
# engine and the game rather than parsed again for each of their ~420
# sources (a quarter off their compile time). A source with compile
# definitions of its own (the engine's self-checks name their file) reads the
# headers itself, as a precompiled header holds only the library's own.
option(TAZZLE_LIBRARY_PCH "Precompile the standard headers for each library" ON)
set(tazzle_library_headers <algorithm> <chrono> <cmath> <cstdint> <cstdlib> <cstring>
    <filesystem> <fstream> <functional> <iostream> <list> <map> <memory> <set> <sstream>
    <string> <thread> <unordered_map> <utility> <vector>)

# The headers nearly every test source reads (GoogleTest's and the same
# standard ones), compiled once for the test programs rather than parsed again for
# each of their ~300 sources. GCC reads a precompiled header only where the
# compile definitions match: programs that link the platform layer or the
# threads library get SDL's (_REENTRANT), and read the headers themselves.
option(TAZZLE_TEST_PCH "Precompile the headers the test programs share" ON)
set(tazzle_test_headers <gtest/gtest.h> ${tazzle_library_headers})
function(tazzle_use_test_headers name libs)
  if(NOT TAZZLE_TEST_PCH OR "vemo_platform" IN_LIST libs OR "vemo_threads" IN_LIST libs)
    return()
  endif()
  if(NOT TARGET tazzle_test_headers)
    set(empty ${CMAKE_BINARY_DIR}/generated/support/tazzle_test_headers.cpp)
    if(NOT EXISTS ${empty})
      file(WRITE ${empty} "// The test programs' precompiled headers are made with this file.\n")
    endif()
    add_library(tazzle_test_headers OBJECT ${empty})
    target_link_libraries(tazzle_test_headers PRIVATE GTest::gtest Threads::Threads)
    target_precompile_headers(tazzle_test_headers PRIVATE ${tazzle_test_headers})
  endif()
  target_precompile_headers(${name} REUSE_FROM tazzle_test_headers)
endfunction()

function(tazzle_use_library_headers)
  if(NOT TAZZLE_LIBRARY_PCH)
    return()
  endif()
  foreach(target IN LISTS ARGN)
    if(NOT TARGET ${target})
      continue()
    endif()
    target_precompile_headers(${target} PRIVATE ${tazzle_library_headers})
    get_target_property(sources ${target} SOURCES)
    get_target_property(folder ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      if(NOT IS_ABSOLUTE ${source})
        set(source ${folder}/${source})
      endif()
      get_source_file_property(definitions ${source} DIRECTORY ${folder} COMPILE_DEFINITIONS)
      if(definitions)
        set_source_files_properties(${source} DIRECTORY ${folder}
                                    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endforeach()
  endforeach()
endfunction()

# tazzle_add_gtest(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [DISPLAY])
# One GoogleTest program; every TEST in it becomes one CTest test. The tests run
# with the program's source folder's "fixtures" subfolder reachable through the
# TAZZLE_FIXTURES environment variable. DISPLAY marks tests that need an X
# display (the test script runs CTest under Xvfb).
function(tazzle_add_gtest name)
  cmake_parse_arguments(T "DISPLAY" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} tazzle_test_pictures GTest::gtest GTest::gtest_main
                        Threads::Threads)
  tazzle_use_test_headers(${name} "${T_LIBS}")
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_BINARY_DIR}/generated)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    # One variable per property: the discovery script splits a list value.
    PROPERTIES ENVIRONMENT "TAZZLE_FIXTURES=${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
               ENVIRONMENT_MODIFICATION "TAZZLE_GAME_DIR=set:${CMAKE_SOURCE_DIR}/game"
    DISCOVERY_TIMEOUT 60)
endfunction()

# tazzle_add_benchmark(NAME SOURCES a.cpp LIBS lib1)
function(tazzle_add_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main Threads::Threads)
endfunction()

# tazzle_add_fuzzer(NAME SOURCES NAME.cpp LIBS lib1): a libFuzzer target in a
# folder of its own below tests/fuzz, built only by the clang fuzzer build. Its
# seed inputs lie in the folder's corpus/NAME subfolder. NAME ends in "_fuzz".
function(tazzle_add_fuzzer name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzzers)
  target_link_libraries(${name} PRIVATE ${F_LIBS} Threads::Threads)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzzers ${name})
  set_property(GLOBAL APPEND PROPERTY TAZZLE_FUZZ_TARGETS ${name})
endfunction()

# Compiles every fuzz target, and every library of the project it links
# (directly or through another library), with libFuzzer's coverage hooks.
# The rest of the tree (the tests, the benchmarks, the platform layer, the
# program) is not fuzzed: it runs without the hooks' cost.
function(tazzle_add_fuzz_hooks)
  get_property(pending GLOBAL PROPERTY TAZZLE_FUZZ_TARGETS)
  set(done)
  while(pending)
    list(POP_FRONT pending target)
    if(NOT TARGET ${target} OR target IN_LIST done)
      continue()
    endif()
    get_target_property(imported ${target} IMPORTED)
    get_target_property(type ${target} TYPE)
    if(imported OR type STREQUAL "INTERFACE_LIBRARY")
      continue()
    endif()
    list(APPEND done ${target})
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(linked ${target} ${property})
      if(linked)
        list(APPEND pending ${linked})
      endif()
    endforeach()
  endwhile()
  list(SORT done)
  message(STATUS "Compiled with the fuzz targets' coverage hooks: ${done}")
endfunction()

# In the test build: every fuzz target (tests/fuzz/*/NAME_fuzz.cpp, built into
# TAZZLE_FUZZ_BIN_DIR) runs for a bounded time as one CTest test, seeded from
# the corpus/NAME folder beside its source.
# Fuzz targets with an open finding, whose CTest run only replays the seeds
# (the finding's input is kept beside the target, under findings/).
set(TAZZLE_FUZZ_CORPUS_ONLY)

function(tazzle_register_fuzz_runs)
  if(NOT TAZZLE_FUZZ_BIN_DIR)
    return()
  endif()
  file(GLOB_RECURSE fuzz_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)
  foreach(src IN LISTS fuzz_sources)
    get_filename_component(name ${src} NAME_WE)
    get_filename_component(srcdir ${src} DIRECTORY)
    set(corpus ${srcdir}/corpus/${name})
    set(work ${CMAKE_BINARY_DIR}/fuzz-work/${name})
    add_test(NAME ${name}
      COMMAND ${CMAKE_COMMAND} -DFUZZER=${TAZZLE_FUZZ_BIN_DIR}/${name} -DCORPUS=${corpus}
              -DCORPUS_ONLY=$<IN_LIST:${name},${TAZZLE_FUZZ_CORPUS_ONLY}>
              -DWORK=${work} -DSECONDS=${TAZZLE_FUZZ_SECONDS} -P ${CMAKE_SOURCE_DIR}/cmake/RunFuzzer.cmake)
    set_tests_properties(${name} PROPERTIES TIMEOUT 300 LABELS fuzz)
  endforeach()
endfunction()
