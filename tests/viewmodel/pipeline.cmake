# The analysis pipeline: locator, runner, import with a stand-in tool, copy command, support notes.

# Answers like the analysis tool (or fails on request) so an import runs without the analyser.
add_executable(orvane_tessaly_standin ${CMAKE_CURRENT_LIST_DIR}/standin/TessalyStandIn.cpp)
set_target_properties(orvane_tessaly_standin PROPERTIES
  OUTPUT_NAME tessaly
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/standin)
orvane_warnings(orvane_tessaly_standin)

orvane_add_test(NAME orvane_pipeline_tests QT_APPLICATION
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/PipelineTestSupport.h
    ${CMAKE_CURRENT_LIST_DIR}/ToolLocatorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AnalysisCacheTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProcessRunnerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ImportPipelineTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CopyCommandTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SupportNoteTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProjectSessionTest.cpp
  LIBS orvane_viewmodel orvane_media_fake Qt6::Test)
target_compile_definitions(orvane_pipeline_tests PRIVATE
  ORVANE_STANDIN_TOOL="$<TARGET_FILE:orvane_tessaly_standin>")
# Kept out of bin/, where the real analysis tool sits beside the studio and the tool search would
# find it next to the test binary.
set_target_properties(orvane_pipeline_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_dependencies(orvane_pipeline_tests orvane_tessaly_standin)
