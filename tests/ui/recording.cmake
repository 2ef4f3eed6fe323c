# What the workspace shows of an imported recording, against real files made with the ffmpeg tool.
if(TARGET orvane_ui_workspace AND TARGET orvane_media_fake AND TARGET orvane_media)
  orvane_add_test(NAME orvane_recording_views_tests QT_APPLICATION
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/RecordingViewsTests.cpp
      ${CMAKE_CURRENT_LIST_DIR}/../video/ExportTestMedia.cpp
    LIBS orvane_ui_workspace orvane_media_fake nlohmann_json::nlohmann_json Qt6::Test)
endif()
