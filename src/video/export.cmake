# Vertical HEVC exporters on FFmpeg (libx265, MPEG-4). The sample export paints the camera stills with
# QPainter, hence Qt Gui and the compiled-in resources.
if(ORVANE_WITH_QT)
  # Which font the burned-in captions get (libass asks fontconfig too).
  pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
  add_library(orvane_export STATIC
    ${CMAKE_CURRENT_LIST_DIR}/AudioClipEncoder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CaptionOverlay.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ClipLoudness.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConstantRateSampler.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ExportLayerPlan.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ExportOutput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ExportReceipt.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FilterPipeline.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FrameComposer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HevcEncoder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MediaDecoder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Mp4Muxer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SampleExporter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SampleStillComposer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StudioStillName.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VerticalClipPipeline.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VideoToolboxExporter.cpp
  )
  target_include_directories(orvane_export PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(orvane_export PUBLIC orvane_geometry orvane_clipfinish orvane_ffmpeg orvane_loudness orvane_model Qt6::Gui PkgConfig::FFMPEG
    PRIVATE orvane_resources PkgConfig::FONTCONFIG)
  orvane_warnings(orvane_export)
endif()
