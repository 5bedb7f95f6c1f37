# Each GoogleTest program runs as a few hundred CTest tests instead of one process per test: a test
# process of a sanitized Qt program takes most of a second to start, which for some two thousand tests
# was most of the suite's time on a small machine. A chunk is the tests of one suite, at most
# SELVANE_TEST_CHUNK tests each, run in one process with --gtest_filter; the suites reset the program-wide
# records they use, so a test behaves the same whether its process ran others before it.
# The chunks are listed when CTest runs (from --gtest_list_tests), so a new test needs no reconfigure.
# To run one test by name: the program itself with --gtest_filter=Suite.Name.
set(SELVANE_TEST_CHUNK 10 CACHE STRING "Most GoogleTest tests that one CTest test runs in one process")
set(_selvane_chunks_script ${CMAKE_CURRENT_LIST_DIR}/TestChunksAdd.cmake)

# selvane_add_test_chunks(target ENVIRONMENT env... TIMEOUT seconds)
function(selvane_add_test_chunks target)
  cmake_parse_arguments(CH "" "TIMEOUT" "ENVIRONMENT" ${ARGN})
  set(ctest_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_chunks.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_chunks_include.cmake")
  string(REPLACE ";" "\\;" env_escaped "${CH_ENVIRONMENT}")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(TEST_EXE [==[$<TARGET_FILE:${target}>]==])
set(CMAKE_EXE [==[${CMAKE_COMMAND}]==])
set(CHUNK_FILE [==[${ctest_file}]==])
set(TEST_ENV [==[${env_escaped}]==])
set(TEST_TIMEOUT [==[${CH_TIMEOUT}]==])
set(CHUNK_SIZE [==[${SELVANE_TEST_CHUNK}]==])
set(TEST_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
if(NOT EXISTS \"\${CHUNK_FILE}\" OR \"\${TEST_EXE}\" IS_NEWER_THAN \"\${CHUNK_FILE}\")
  include([==[${_selvane_chunks_script}]==])
endif()
include(\"\${CHUNK_FILE}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
