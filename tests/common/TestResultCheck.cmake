# Checks that a single test answers its whole run's result, and runs alone without one:
# cmake -DTEST_RESULT=<test_result> -DFAKE=<FakeTestBinary.sh> -DWORK=<dir> -P TestResultCheck.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${FAKE} DESTINATION ${WORK})
get_filename_component(name ${FAKE} NAME)
set(binary ${WORK}/${name})

function(expect test code text)
  execute_process(COMMAND ${TEST_RESULT} ${binary} --gtest_filter=${test} --gtest_also_run_disabled_tests
    RESULT_VARIABLE result OUTPUT_VARIABLE output)
  if(NOT result EQUAL code OR NOT output MATCHES "${text}")
    message(SEND_ERROR "${test}: expected ${code} and \"${text}\", got ${result}:\n${output}")
  endif()
endfunction()

# Before a whole run of this process's children, tests run alone.
expect(Suite.Passes 0 "ran alone: Suite.Passes")
execute_process(COMMAND ${TEST_RESULT} --whole ${binary} RESULT_VARIABLE result)
if(NOT result EQUAL 1)
  message(SEND_ERROR "the whole run's failure is not answered: ${result}")
endif()
expect(Suite.Passes 0 "\\[       OK \\] Suite.Passes")
expect(Suite.Fails 1 "Expected: 1\n  Actual: 2\n\\[  FAILED  \\] Suite.Fails")
expect(Suite.Skips 0 "\\[  SKIPPED \\] Suite.Skips")
expect(Suite.Disabled 0 "ran alone: Suite.Disabled")
expect(Other.Test 0 "ran alone: Other.Test")
