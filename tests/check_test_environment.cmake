# Run as: cmake -DCTEST=<ctest> -DNAMES=A,B,... -P check_test_environment.cmake
# from the build directory. Fails unless every test that ctest would run from
# a test program (a --gtest_filter command) has each named variable in its
# ENVIRONMENT.
execute_process(COMMAND "${CTEST}" --show-only=json-v1
  OUTPUT_VARIABLE json RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ctest --show-only failed (${rc})")
endif()

string(REGEX MATCHALL "\"--gtest_filter=" filters "${json}")
list(LENGTH filters tests)
if(tests EQUAL 0)
  message(FATAL_ERROR "no discovered tests")
endif()

string(REPLACE "," ";" names "${NAMES}")
set(failed FALSE)
foreach(name IN LISTS names)
  string(REGEX MATCHALL "\"${name}=" found "${json}")
  list(LENGTH found count)
  if(NOT count EQUAL tests)
    message(SEND_ERROR "${name} is set for ${count} of ${tests} discovered tests")
    set(failed TRUE)
  endif()
endforeach()
if(NOT failed)
  message(STATUS "${tests} discovered tests, each with ${NAMES}")
endif()
