# Run by CTest (see TestChunks.cmake): lists the tests of TEST_EXE and writes CHUNK_FILE, one add_test
# per chunk of one suite.
string(REPLACE "\\;" ";" env "${TEST_ENV}")
execute_process(
  COMMAND ${CMAKE_EXE} -E env ${env} "${TEST_EXE}" --gtest_list_tests
  WORKING_DIRECTORY "${TEST_DIR}"
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result
  TIMEOUT 120)
if(NOT result EQUAL 0)
  # A program that cannot list its tests is one failing test, with what it said.
  string(REPLACE "]==]" "" errors "${errors}${listing}")
  file(WRITE "${CHUNK_FILE}"
    "add_test([==[${TEST_EXE}.listing]==] ${CMAKE_EXE} -E echo [==[could not list the tests: ${errors}]==])\n"
    "set_tests_properties([==[${TEST_EXE}.listing]==] PROPERTIES WILL_FAIL FALSE PASS_REGULAR_EXPRESSION [==[^$]==])\n")
  return()
endif()

# Parameters and type names after "#" may hold any character: only the names are kept.
string(REGEX REPLACE "[;\\[\\]]" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(REGEX REPLACE "[ \t]+$" "" line "${line}")
  if(line STREQUAL "")
    continue()
  endif()
  if(line MATCHES "^[ ]+(.+)$")
    if(DEFINED suite)
      list(APPEND tests_${suite_id} "${suite}${CMAKE_MATCH_1}")
    endif()
  elseif(line MATCHES "^(.+\\.)$")
    set(suite "${CMAKE_MATCH_1}")
    list(LENGTH suites suite_id)
    list(APPEND suites "${suite}")
    set(tests_${suite_id} "")
  endif()
endforeach()

set(out "")
set(index 0)
foreach(suite IN LISTS suites)
  set(tests ${tests_${index}})
  math(EXPR index "${index} + 1")
  list(LENGTH tests count)
  if(count EQUAL 0)
    continue()
  endif()
  string(REGEX REPLACE "\\.$" "" suite_name "${suite}")
  if(count LESS_EQUAL CHUNK_SIZE)
    set(chunk_names "${suite_name}")
    set(chunk_filters "${suite}*")
  else()
    set(chunk_names "")
    set(chunk_filters "")
    set(chunk "")
    set(n 0)
    set(part 1)
    foreach(t IN LISTS tests)
      list(APPEND chunk "${t}")
      math(EXPR n "${n} + 1")
      if(n EQUAL CHUNK_SIZE)
        list(JOIN chunk ":" f)
        list(APPEND chunk_filters "${f}")
        list(APPEND chunk_names "${suite_name}#${part}")
        math(EXPR part "${part} + 1")
        set(chunk "")
        set(n 0)
      endif()
    endforeach()
    if(n GREATER 0)
      list(JOIN chunk ":" f)
      list(APPEND chunk_filters "${f}")
      list(APPEND chunk_names "${suite_name}#${part}")
    endif()
  endif()
  foreach(name filter IN ZIP_LISTS chunk_names chunk_filters)
    string(APPEND out
      "add_test([==[${name}]==] [==[${TEST_EXE}]==] [==[--gtest_filter=${filter}]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${TEST_DIR}]==]"
      " TIMEOUT ${TEST_TIMEOUT} ENVIRONMENT \"${env}\")\n")
  endforeach()
endforeach()
file(WRITE "${CHUNK_FILE}" "${out}")
