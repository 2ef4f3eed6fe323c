# The studio's command-line automation, run as a separate process on the sample and on a generated
# recording analysed by a stand-in tool.
if(TARGET orvane)
  orvane_add_test(NAME orvane_automation_tests
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/AutomationRunTest.cpp
      ${CMAKE_CURRENT_SOURCE_DIR}/../video/ExportTestMedia.cpp
    LIBS nlohmann_json::nlohmann_json Qt6::Core)
  target_include_directories(orvane_automation_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/../video)
  target_compile_definitions(orvane_automation_tests PRIVATE ORVANE_STUDIO_BINARY="$<TARGET_FILE:orvane>")
  add_dependencies(orvane_automation_tests orvane)
endif()
