# The studio workspace: window content, title bar, highlights rail, centre stage and the render path.
# The inspector, timeline deck, meter, sheets and live preview add their sources in their own fragments.
add_library(orvane_ui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/CameraMonitorTile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CenterStageView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContinuousCorners.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HeadlessPreviewView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HighlightCardList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HighlightsRailView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageBlur.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LivePreviewBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PreviewCaptionOverlay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SegmentedBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShapePainting.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StudioColors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StudioFonts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StudioIcons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StudioScrollBars.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StudioStills.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StudioWorkspaceView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextLines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TitleBarView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TransportBarView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WorkspaceImage.cpp
)
target_include_directories(orvane_ui PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(orvane_ui PUBLIC orvane_viewmodel orvane_theme orvane_resources Qt6::Widgets PRIVATE Qt6::Concurrent)
orvane_warnings(orvane_ui)
