# The recording's own pictures and sound for the studio's views: single frames decoded on demand
# (thumbnails, stills) and the sound tracks' levels (waveforms, meter). FFmpeg underneath.
if(ORVANE_WITH_QT)
  add_library(orvane_recording STATIC
    ${CMAKE_CURRENT_LIST_DIR}/RecordingFrameReader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RecordingFrameReader.h
    ${CMAKE_CURRENT_LIST_DIR}/RecordingStillSource.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RecordingStillSource.h
    ${CMAKE_CURRENT_LIST_DIR}/SoundLevels.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SoundLevels.h
  )
  target_include_directories(orvane_recording PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(orvane_recording PUBLIC orvane_export orvane_geometry Qt6::Gui Qt6::Concurrent PkgConfig::FFMPEG)
  orvane_warnings(orvane_recording)
endif()
