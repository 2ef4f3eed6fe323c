# The media-player interface and its Qt Multimedia implementation.
# Needs Qt Multimedia, so it is left out of a build without Qt.
if(ORVANE_WITH_QT)
  add_library(orvane_media STATIC
    ${CMAKE_CURRENT_LIST_DIR}/FrameTap.h
    ${CMAKE_CURRENT_LIST_DIR}/MediaPlayer.h
    ${CMAKE_CURRENT_LIST_DIR}/MediaPlayerFactory.h
    ${CMAKE_CURRENT_LIST_DIR}/QtFrameTap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QtFrameTap.h
    ${CMAKE_CURRENT_LIST_DIR}/QtMediaPlayer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QtMediaPlayer.h
    ${CMAKE_CURRENT_LIST_DIR}/QtMediaPlayerFactory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QtMediaPlayerFactory.h
  )
  target_include_directories(orvane_media PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(orvane_media PUBLIC Qt6::Core Qt6::Gui Qt6::Multimedia orvane_recording PRIVATE PkgConfig::FFMPEG)
  orvane_warnings(orvane_media)
endif()
