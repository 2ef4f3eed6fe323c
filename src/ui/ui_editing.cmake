# Editing the episode in the studio window: the rail's highlight editing, the timeline's trim
# handles and the caption editor sheet.
if(TARGET orvane_ui)
  target_sources(orvane_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/CaptionEditorSheet.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EpisodeEditing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HighlightRailEditing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HighlightTrimHandles.cpp
  )
endif()
