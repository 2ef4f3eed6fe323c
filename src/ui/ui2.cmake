# The inspector, the tape timeline deck, the VU meter, the details and support sheets, the
# space-bar shortcut and the live crop preview's binding to the view model.
if(TARGET orvane_ui)
  target_sources(orvane_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/AnalogVUMeterView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DetailRows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DetailsFiguresBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FramingControl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InspectorColumn.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InspectorLinkRow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LiveCropPreview.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LocalDetailsSheetView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NoteEditor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlaybackShortcut.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SheetParts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StudioButton.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StudioInspectorView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StudioSheetPresenter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StudioSwitch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SupportSheetView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TapeTimelineDeckView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TapeTimelineMath.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TapeTracksView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TimelineHeaderView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VuMeterMath.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WaveformTrackPainter.cpp
  )
  target_link_libraries(orvane_ui PUBLIC orvane_preview)
endif()
