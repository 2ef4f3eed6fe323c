# The export commands (StudioViewModelExport.cpp, collected with the other StudioViewModel*.cpp
# files) run the vertical export on Qt's thread pool.
cmake_language(DEFER CALL target_link_libraries orvane_viewmodel PRIVATE Qt6::Concurrent)
# Building one clip's export job (framing, captions, subtitle file), shared by the single and the batch export.
cmake_language(DEFER CALL target_sources orvane_viewmodel PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ClipExportJob.cpp)
