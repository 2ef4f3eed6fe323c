# The studio workspace rendered headlessly and probed as a user would see it, and its controls.
if(TARGET orvane_ui_workspace)
  orvane_add_test(NAME orvane_ui_tests QT_APPLICATION
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/WorkspaceFixture.h
      ${CMAKE_CURRENT_LIST_DIR}/WorkspaceLayoutTests.cpp
      ${CMAKE_CURRENT_LIST_DIR}/WorkspaceInteractionTests.cpp
    LIBS orvane_ui_workspace Qt6::Test)
endif()
