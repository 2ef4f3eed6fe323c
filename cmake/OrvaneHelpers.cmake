# Shared CMake helpers.

function(orvane_add_subdirectory dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endfunction()

function(orvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
endfunction()

# orvane_add_test(NAME <exe> [QT_APPLICATION] SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable per subsystem; every test case is registered with ctest.
function(orvane_add_test)
  # QT_APPLICATION: the tests run inside a QApplication (widgets, media playback).
  # FILTER: a gtest filter for the tests listed here (others may be registered apart).
  cmake_parse_arguments(T "QT_APPLICATION" "NAME;FILTER" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  set(_main orvane_test_main)
  if(T_QT_APPLICATION)
    set(_main orvane_qt_test_main)
  endif()
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} ${_main} orvane_test_support GTest::gtest)
  orvane_warnings(${T_NAME})
  target_compile_definitions(${T_NAME} PRIVATE
    ORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    ORVANE_BINARY_DIR="${PROJECT_BINARY_DIR}")
  set(_filter)
  if(T_FILTER)
    set(_filter TEST_FILTER ${T_FILTER})
  endif()
  gtest_discover_tests(${T_NAME}
    DISCOVERY_TIMEOUT 60
    ${_filter}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
