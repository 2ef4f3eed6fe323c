# The export commands (StudioViewModelExport.cpp, collected with the other StudioViewModel*.cpp
# files) run the vertical export on Qt's thread pool.
cmake_language(DEFER CALL target_link_libraries orvane_viewmodel PRIVATE Qt6::Concurrent)
