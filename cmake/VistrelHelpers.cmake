# vistrel_test(<name> LABEL <folder> SOURCES ... LIBS ... [SLOW])
# One GoogleTest executable; every test in it carries the folder label.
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
    PROPERTIES LABELS "${labels}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()
