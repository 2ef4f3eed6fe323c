# What the workspace shows of an imported recording: the camera monitors' cuts of its picture,
# the highlight cards' thumbnails, and its measured sound for the waveforms and the VU meter.
if(TARGET orvane_ui AND TARGET orvane_recording)
  target_sources(orvane_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/CameraMonitorFeed.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HighlightThumbnails.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MeasuredWaveform.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RecordingSound.cpp
  )
  target_link_libraries(orvane_ui PUBLIC orvane_recording orvane_preview PRIVATE Qt6::Concurrent)
endif()
