# The tessaly analysis tool: its shot building directly, and the built tool end to end on
# synthetic episodes made at test time.
if(TARGET tessaly)
  orvane_add_test(NAME orvane_analysis_tests
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/ToolRun.cpp
      ${CMAKE_CURRENT_LIST_DIR}/TrueTurns.cpp
      ${CMAKE_CURRENT_LIST_DIR}/ShotBuilderTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/ChangeRefinementTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/ToolCommandLineTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/EpisodeAnalysisTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/DiarizationTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/MediaFactsTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/HighlightsTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/CleanTrackTest.cpp
    LIBS tessaly_tool orvane_model)
  add_dependencies(orvane_analysis_tests tessaly)
endif()
