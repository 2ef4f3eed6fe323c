orvane_add_test(NAME orvane_interchange_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CaptionWriterTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EpisodeTextTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TimelineWriterTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XmlTextTests.cpp
  LIBS orvane_interchange)
set_target_properties(orvane_interchange_tests PROPERTIES AUTOMOC OFF)
