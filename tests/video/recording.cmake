# Single pictures and sound levels of real recordings made with the ffmpeg tool.
if(TARGET orvane_media)
  orvane_add_test(NAME orvane_recording_tests
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/ExportTestMedia.cpp
      ${CMAKE_CURRENT_LIST_DIR}/RecordingMediaTest.cpp
    LIBS orvane_media nlohmann_json::nlohmann_json)
endif()
