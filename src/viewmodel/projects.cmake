# Project files and remembered settings: the session record and the QSettings store. The
# operations themselves (StudioViewModelProjects.cpp, StudioViewModelEditing.cpp) join with the
# other StudioViewModel*.cpp files.
cmake_language(DEFER CALL target_sources orvane_viewmodel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ProjectSession.h
  ${CMAKE_CURRENT_LIST_DIR}/StudioSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StudioSettings.h)
