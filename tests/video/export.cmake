# Vertical exporters against real files made and read back with the ffmpeg tools.
if(TARGET orvane_export)
  orvane_add_test(NAME orvane_export_tests
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/ClipFinishingExportTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/ExportTestMedia.cpp
      ${CMAKE_CURRENT_LIST_DIR}/SampleExportTest.cpp
      ${CMAKE_CURRENT_LIST_DIR}/VerticalExportTest.cpp
    LIBS orvane_export nlohmann_json::nlohmann_json Qt6::Gui)
endif()
