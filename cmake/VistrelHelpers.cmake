# vistrel_test(<name> LABEL <folder> SOURCES ... LIBS ... [SLOW])
# One GoogleTest executable; every test in it carries the folder label (and "slow").
function(vistrel_test name)
  cmake_parse_arguments(T "SLOW" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    VISTREL_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
    VISTREL_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  set(labels ${T_LABEL})
  if(T_SLOW)
    list(APPEND labels slow)
  endif()
  gtest_discover_tests(${name}
    TEST_LIST ${name}_TESTS
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
  vistrel_label_tests(${name}_TESTS "${labels}")
endfunction()

# The discovery flattens a list given in PROPERTIES ("serial;slow" would set a property
# named slow), so the labels go on once the tests are known.
function(vistrel_label_tests test_list labels)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${test_list}_labels.cmake)
  file(WRITE ${script}
    "if(${test_list})\n  set_tests_properties(\${${test_list}} PROPERTIES LABELS \"${labels}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
