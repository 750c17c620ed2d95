# vistrel_test(<name> LABEL <folder> SOURCES ... LIBS ... [SLOW] [BINARY <binary>])
# The sources become an object library <name>, so target_* calls on <name> keep working.
# The object libraries of one folder link into one test binary, <folder>_tests (slow ones
# into <folder>_slow_tests, or the binary named by BINARY where libraries must not meet):
# a few large binaries link far faster than one per sub-folder. Every test keeps its name
# and carries the folder label (and "slow").
function(vistrel_test name)
  cmake_parse_arguments(T "SLOW" "LABEL;BINARY" "SOURCES;LIBS" ${ARGN})
  add_library(${name} OBJECT ${T_SOURCES})
  target_link_libraries(${name} PUBLIC ${T_LIBS} vistrel_test_common GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    VISTREL_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
    VISTREL_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  vistrel_test_sanitize_options(${name})
  target_compile_options(${name} PRIVATE ${VISTREL_TEST_OPTIMIZE})
  vistrel_test_precompiled_headers(${name})
  set(labels ${T_LABEL})
  if(T_BINARY)
    set(binary ${T_BINARY})
  elseif(T_SLOW)
    set(binary ${T_LABEL}_slow_tests)
  else()
    set(binary ${T_LABEL}_tests)
  endif()
  if(T_SLOW)
    list(APPEND labels slow)
  endif()
  set_property(GLOBAL APPEND PROPERTY VISTREL_TEST_BINARIES ${binary})
  set_property(GLOBAL APPEND PROPERTY VISTREL_TEST_PARTS_${binary} ${name})
  set_property(GLOBAL PROPERTY VISTREL_TEST_LABELS_${binary} "${labels}")
endfunction()

# Test assertions take their values by reference, packed record fields among them; and they
# compare lists with Qt 6.4's QList::operator==, which hands memcmp a null pointer when one
# list is empty. The alignment and non-null checks stay on for the program's code the tests
# run, off for the tests' own.
function(vistrel_test_sanitize_options name)
  if(VISTREL_SANITIZE)
    target_compile_options(${name} PRIVATE -fno-sanitize=alignment,nonnull-attribute)
  endif()
endfunction()

# Test files that call a plug-in page's inline accessors on a page the plug-in made: the
# plug-in hides its classes' type information, which UBSan's dynamic-type check needs in the
# test, so that check could neither link nor compare the type across that boundary.
function(vistrel_test_reaches_into_plugin)
  if(VISTREL_SANITIZE)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS -fno-sanitize=vptr)
  endif()
endfunction()

# Test object libraries share one precompiled header of the standard, GoogleTest and Qt
# headers they nearly all include; they are compiled with the same flags, so it is reused.
# Their moc collection (mocs_compilation.cpp) is nearly always empty; loading the precompiled
# header for it cost about 2.5 s a folder.
function(vistrel_test_precompiled_headers name)
  if(VISTREL_PCH)
    target_precompile_headers(${name} REUSE_FROM vistrel_test_pch)
    get_target_property(dir ${name} BINARY_DIR)
    set_source_files_properties(${dir}/${name}_autogen/mocs_compilation.cpp
      TARGET_DIRECTORY ${name} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

# Called once every test folder is read: makes the test binaries. Each binary runs whole once
# (label "whole"), so that no test leaves a global behind that breaks another in the same
# process, and its tests are discovered for CTest one by one, under their own names and labels.
# A test run does not run each test twice: tests/common/TestResult.cpp wraps the binary (as its
# emulator, which the discovery puts in front of each test), and a single test answers the
# result of the whole run that CTest ran before it; without one (ctest -R, or the whole run
# crashed) it runs alone, as it does everywhere with VISTREL_TEST_ALONE=1.
function(vistrel_finish_tests)
  get_property(binaries GLOBAL PROPERTY VISTREL_TEST_BINARIES)
  if(NOT binaries)
    return()
  endif()
  list(REMOVE_DUPLICATES binaries)
  vistrel_targets_below(${CMAKE_SOURCE_DIR}/tests test_targets)
  add_custom_target(tests)
  if(test_targets)
    add_dependencies(tests ${test_targets})
  endif()
  foreach(binary IN LISTS binaries)
    get_property(parts GLOBAL PROPERTY VISTREL_TEST_PARTS_${binary})
    get_property(labels GLOBAL PROPERTY VISTREL_TEST_LABELS_${binary})
    add_executable(${binary} EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tests/common/TestMain.cpp)
    target_compile_options(${binary} PRIVATE ${VISTREL_TEST_OPTIMIZE})
    add_dependencies(tests ${binary})
    add_dependencies(${binary} test_result)
    target_link_libraries(${binary} PRIVATE ${parts} vistrel_test_common GTest::gtest GTest::gmock)
    set_target_properties(${binary} PROPERTIES CROSSCOMPILING_EMULATOR $<TARGET_FILE:test_result>)
    gtest_discover_tests(${binary}
      TEST_LIST ${binary}_TESTS
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
      DISCOVERY_TIMEOUT 60)
    vistrel_label_tests(${binary}_TESTS "${labels}" ${binary}.whole)
    add_test(NAME ${binary}.whole COMMAND test_result --whole $<TARGET_FILE:${binary}>)
    set_tests_properties(${binary}.whole PROPERTIES
      LABELS "${labels};whole" ENVIRONMENT "QT_QPA_PLATFORM=offscreen" COST 100)
  endforeach()
endfunction()

# The discovery flattens a list given in PROPERTIES ("serial;slow" would set a property
# named slow), so the labels go on once the tests are known; so does the order (optional third
# argument): each test after its binary's whole run, whose result it answers.
function(vistrel_label_tests test_list labels)
  set(order "")
  if(ARGC GREATER 2)
    set(order " DEPENDS ${ARGV2}")
  endif()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${test_list}_labels.cmake)
  file(WRITE ${script}
    "if(${test_list})\n  set_tests_properties(\${${test_list}} PROPERTIES LABELS \"${labels}\"${order})\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# vistrel_precompiled_headers(<target> [WIDGETS])
# The Qt and standard headers most files of a large target include, compiled once for it.
# Core targets never get the widget headers.
function(vistrel_precompiled_headers target)
  if(NOT VISTREL_PCH)
    return()
  endif()
  cmake_parse_arguments(P "WIDGETS" "" "" ${ARGN})
  set(headers
    <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QObject> <QString>
    <QStringList> <QVariant>
    <algorithm> <array> <cstdint> <cstring> <functional> <map> <memory> <optional> <string>
    <vector>)
  if(P_WIDGETS)
    list(APPEND headers <QApplication> <QComboBox> <QDialog> <QLabel> <QMenu> <QPushButton>
         <QTreeWidget> <QWidget>)
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# The targets that can be built, defined in the folders below <dir> (recursively).
function(vistrel_targets_below dir out)
  set(found "")
  get_property(subdirs DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  set(pending ${subdirs})
  while(pending)
    list(POP_FRONT pending current)
    get_property(children DIRECTORY ${current} PROPERTY SUBDIRECTORIES)
    list(APPEND pending ${children})
    if(NOT current MATCHES "^${dir}(/|$)")
      continue()
    endif()
    get_property(targets DIRECTORY ${current} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        list(APPEND found ${target})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
