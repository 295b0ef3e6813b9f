# Helpers that turn a source folder into a layer library and a test folder
# into one test program, so that adding a file never means editing a list.

include(${CMAKE_CURRENT_LIST_DIR}/UnityAlone.cmake)

# tandry_unity(<target> <sources> [SCAN])
# With MOORGLEN_UNITY, compiles the target's files eight at a time, so that
# the headers and templates they share are compiled once for eight files
# instead of once each. Files in TANDRY_UNITY_ALONE compile on their own, and
# so does a file with compile definitions or options of its own (set them
# before calling this) and, with SCAN, a file that defines a macro or opens a
# namespace for the rest of itself, which would reach into the files after it.
# The batch files include their members by paths from the source root, never
# by absolute paths, so that the compiler cache serves a clone in another
# folder too.
function(tandry_unity target srcs)
  if(NOT MOORGLEN_UNITY)
    return()
  endif()
  set(batched)
  foreach(src IN LISTS srcs)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
    get_source_file_property(defs ${src} COMPILE_DEFINITIONS)
    get_source_file_property(opts ${src} COMPILE_OPTIONS)
    if(rel IN_LIST TANDRY_UNITY_ALONE OR defs OR opts)
      continue()
    endif()
    if("SCAN" IN_LIST ARGN)
      file(STRINGS ${src} leaks REGEX "^[ \t]*(#[ \t]*define|using[ \t]+namespace)[ \t]")
      if(leaks)
        continue()
      endif()
    endif()
    list(APPEND batched ${rel})
    set_source_files_properties(${src} PROPERTIES HEADER_FILE_ONLY ON)
  endforeach()
  list(LENGTH batched total)
  set(batch 0)
  set(start 0)
  while(start LESS total)
    list(SUBLIST batched ${start} 8 members)
    list(TRANSFORM members PREPEND "#include \"")
    list(TRANSFORM members APPEND "\"\n")
    string(JOIN "" content ${members})
    set(file ${CMAKE_CURRENT_BINARY_DIR}/unity/${target}_${batch}.cpp)
    # Written only when it changes, so a new configure rebuilds nothing.
    file(CONFIGURE OUTPUT ${file} CONTENT "${content}")
    target_sources(${target} PRIVATE ${file})
    math(EXPR start "${start} + 8")
    math(EXPR batch "${batch} + 1")
  endwhile()
endfunction()

# tandry_layer(<target> <folder> [EXCLUDE <subfolder>...] [LINK <targets>...])
# Every .cpp under <folder> (recursively, minus the excluded subfolders) goes
# into the static library <target>. Headers are included from the project root,
# as "graphics/image/Image.h".
function(tandry_layer target folder)
  cmake_parse_arguments(L "" "" "EXCLUDE;LINK" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.cpp")
  foreach(ex IN LISTS L_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${folder}/${ex}/")
  endforeach()
  # A layer whose folder holds no code yet is an interface library, so the
  # layers above can already name it.
  if(srcs)
    add_library(${target} STATIC ${srcs})
    tandry_unity(${target} "${srcs}" SCAN)
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${L_LINK})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${L_LINK})
  endif()
  set_property(GLOBAL APPEND PROPERTY TANDRY_LAYERS ${target})
endfunction()

# tandry_tests(<name> <folder> [SHARDS <n>] [EXCLUDE <subfolder or file>...] LINK <targets>...)
# One GoogleTest program from every .cpp under tests/<folder>. It runs as <n>
# CTest entries, <name>.0 to <name>.<n-1>, each one process running every
# n-th test case (GoogleTest's sharding), so that ctest -j spreads a large
# program over the cores without starting a process per test case, which
# under the sanitizers cost more than most test cases themselves. The entries'
# names are left in <name>_TESTS.
function(tandry_tests name folder)
  cmake_parse_arguments(T "" "SHARDS" "EXCLUDE;LINK" ${ARGN})
  if(NOT T_SHARDS)
    set(T_SHARDS 1)
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp")
  foreach(ex IN LISTS T_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/tests/${folder}/${ex}(/|$)")
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  tandry_unity(${name} "${srcs}")
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LINK} tandry_test_support tandry_test_paths GTest::gtest GTest::gmock
    GTest::gtest_main)
  set(entries)
  math(EXPR last "${T_SHARDS} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${name}.${shard} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name}.${shard} PROPERTIES ENVIRONMENT
      "MOORGLEN_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data;GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${shard}")
    list(APPEND entries ${name}.${shard})
  endforeach()
  set(${name}_TESTS ${entries} PARENT_SCOPE)
endfunction()
