# Writing the documents the export commands make (timelines, captions, transcripts) in one place.
cmake_language(DEFER CALL target_sources orvane_viewmodel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DocumentFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocumentFile.h)
