# The inspector, tape timeline deck, VU meter, sheets and space-bar shortcut.
if(TARGET orvane_ui_workspace AND TARGET orvane_media_fake)
  orvane_add_test(NAME orvane_ui2_tests QT_APPLICATION
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/Ui2TestSupport.h
      ${CMAKE_CURRENT_LIST_DIR}/TapeTimelineTests.cpp
      ${CMAKE_CURRENT_LIST_DIR}/VuMeterTests.cpp
      ${CMAKE_CURRENT_LIST_DIR}/SheetTests.cpp
      ${CMAKE_CURRENT_LIST_DIR}/PlaybackShortcutTests.cpp
      ${CMAKE_CURRENT_LIST_DIR}/EpisodeEditingTests.cpp
      ${CMAKE_CURRENT_LIST_DIR}/CaptionWordsEverywhereTests.cpp
    LIBS orvane_ui_workspace orvane_media_fake Qt6::Test)
endif()
