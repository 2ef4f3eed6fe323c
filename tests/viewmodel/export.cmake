# The view model's export commands: save dialogs, suggested names, status messages, real files.
if(TARGET orvane_viewmodel AND TARGET orvane_media_fake AND TARGET orvane_export)
  orvane_add_test(NAME orvane_viewmodel_export_tests QT_APPLICATION
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/ExportCommandsTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/ClipExportJobTest.cpp
      ${CMAKE_CURRENT_SOURCE_DIR}/../video/ExportTestMedia.cpp
    LIBS orvane_viewmodel orvane_media_fake orvane_export nlohmann_json::nlohmann_json Qt6::Test)
  target_include_directories(orvane_viewmodel_export_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/../video)
endif()
