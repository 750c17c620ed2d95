# vistrel_test(<name> LABEL <folder> SOURCES ... LIBS ... [SLOW])
# One GoogleTest executable; every test in it carries the folder label.
function(vistrel_test name)
  cmake_parse_arguments(T "SLOW" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    VISTREL_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
    VISTREL_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  gtest_discover_tests(${name}
    PROPERTIES LABELS "${T_LABEL}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
  if(T_SLOW)
    # A second label cannot pass through the discovery script (it splits the list),
    # so it is set on the discovered tests afterwards.
    set(slow_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_slow.cmake)
    file(WRITE ${slow_file}
      "foreach(t IN LISTS ${name}_TESTS)\n"
      "  set_tests_properties(\"\${t}\" PROPERTIES LABELS \"${T_LABEL};slow\")\n"
      "endforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${slow_file})
  endif()
endfunction()
