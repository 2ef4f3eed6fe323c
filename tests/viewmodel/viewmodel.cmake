# The view model's state, selection, playback clock and audio routing, driven through fake players,
# and the Qt Multimedia player on a real clip.
if(TARGET orvane_viewmodel AND TARGET orvane_media_fake)
  orvane_add_test(NAME orvane_viewmodel_tests QT_APPLICATION
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/ViewModelTestSupport.h
      ${CMAKE_CURRENT_LIST_DIR}/StudioViewModelStateTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/StudioViewModelSelectionTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/StudioViewModelPlaybackTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/QtMediaPlayerTest.cpp
    LIBS orvane_viewmodel orvane_media_fake Qt6::Test)
endif()
