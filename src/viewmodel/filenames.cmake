# The file name helper the export commands share.
cmake_language(DEFER CALL target_sources orvane_viewmodel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FileNameText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileNameText.h)
