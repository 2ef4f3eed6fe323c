# Records, sample episode, plan reader and mapping; plus the theme's formatters and palette when the
# theme library is part of this build.
set(_model_test_sources
  ${CMAKE_CURRENT_LIST_DIR}/StudioRecordsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClockTextTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExportDestinationCheckTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TemporaryOutputFileTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LivingSampleTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordJsonTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlanReaderTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlanMappingTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProjectFileTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProjectEditingTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SegmentShownAtTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CaptionWordsTest.cpp
)
set(_model_test_libs orvane_model)
if(TARGET orvane_ui_theme)
  list(APPEND _model_test_sources ${CMAKE_CURRENT_LIST_DIR}/StudioThemeTest.cpp)
  list(APPEND _model_test_libs orvane_ui_theme)
endif()
orvane_add_test(NAME orvane_model_tests SOURCES ${_model_test_sources} LIBS ${_model_test_libs})
set_target_properties(orvane_model_tests PROPERTIES AUTOMOC OFF)
