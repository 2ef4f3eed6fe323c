if(TARGET orvane_preview AND TARGET orvane_media_fake)
  orvane_add_test(NAME orvane_preview_tests
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/CropPreviewTests.cpp
      ${CMAKE_CURRENT_LIST_DIR}/ExportTestMedia.cpp
      ${CMAKE_CURRENT_LIST_DIR}/PreviewTestMain.cpp
    LIBS orvane_preview orvane_media_fake orvane_export nlohmann_json::nlohmann_json Qt6::Widgets)
endif()
